// Brevon.exe read back byte by byte: the 32-bit program is a PE32 GUI
// executable for i386 (the 64-bit one PE32+ for x86-64) that needs only DLLs
// of the system, and carries icon group 1 with the icon file's eight images
// as 30001..30008, the version block and the manifest. Each check is also
// shown to fail on a copy of the program with that one property broken.
#include "icon_bytes.h"
#include "windows_identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

namespace {

using identity_test::Problems;

// The icon's images in their fixed order: size in pixels and bits a pixel.
constexpr identity_test::IconImageSpec icon_images[] = {
    {32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {48, 32}, {32, 32}, {16, 32},
};
// The icon group's entries must name images numbered upward from first_icon_image, so entry i
// (from 0) names 30001 + i; the third entry, for example, names 30003.
constexpr std::uint16_t icon_group = 1;
constexpr std::uint16_t first_icon_image = 30001;

// Expected values for check_version. The string pairs must keep the resource's order, because
// check_strings compares the whole list at once. "040904B0" must be the key of the only string
// table.
const identity_test::VersionBlock version_block = {
    {1, 0, 0, 0},
    {1, 0, 0, 0},
    0,   // no flags
    0x4, // VOS__WINDOWS32
    0x1, // VFT_APP
    "040904B0",
    {
        {"Comments", "Simple confirmation utility"},
        {"CompanyName", "Brevon developers"},
        {"FileDescription", "Command utility to await input."},
        {"LegalCopyright", "Copyright (C) 2026 Brevon developers"},
        {"LegalTrademarks", "Brevon is a trademark of the Brevon developers"},
        {"ProductName", "Brevon"},
        {"FileVersion", "1.00"},
        {"ProductVersion", "1.00"},
        {"InternalName", "Brevon"},
        {"OriginalFilename", "Brevon.exe"},
    },
    {0x0409, 0x04B0},
};

// Read once and kept for the whole run. Each PeFile parsed from these bytes holds spans into them,
// and offset_of measures from their start, so they must stay in place and alive.
const std::vector<std::uint8_t>& exe_32() {
    static const auto bytes = identity_test::read_file(BREVON_WINDOWS_EXE_I686);
    return bytes;
}

const std::vector<std::uint8_t>& icon_file() {
    static const auto bytes = identity_test::read_file(BREVON_ICON_FILE);
    return bytes;
}

// Fixes the image list and the group and image numbers, so that tests and breakages can call it
// with the PeFile alone.
Problems icon_problems(const pe::PeFile& exe) {
    return identity_test::check_icon_group(exe, icon_file(), icon_images, icon_group,
                                           first_icon_image);
}

// Each test parses its own PeFile from the shared cached bytes when the fixture is built.
class Executable32 : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(exe_32().empty()) << BREVON_WINDOWS_EXE_I686; }
    pe::PeFile exe = pe::read_pe(exe_32());
};

TEST_F(Executable32, IsAPe32GuiProgramForI386) {
    EXPECT_EQ(identity_test::check_kind(exe, {false, pe::machine_i386}), Problems{});
}

TEST_F(Executable32, ImportsOnlySystemDlls) {
    EXPECT_EQ(identity_test::check_system_imports(exe), Problems{});
    const auto& dlls = exe.imported_dlls;
    // The check above only rejects foreign DLLs; this also demands KERNEL32.dll itself, matched
    // case-sensitively.
    EXPECT_TRUE(std::find(dlls.begin(), dlls.end(), "KERNEL32.dll") != dlls.end());
}

TEST_F(Executable32, IconGroupOneHoldsTheIconFilesEightImages) {
    EXPECT_EQ(icon_problems(exe), Problems{});
}

TEST_F(Executable32, CarriesTheVersionBlock) {
    EXPECT_EQ(identity_test::check_version(exe, version_block), Problems{});
}

TEST_F(Executable32, CarriesTheManifest) {
    EXPECT_EQ(identity_test::check_manifest(exe), Problems{});
}

#ifdef BREVON_WINDOWS_EXE_X86_64
// Runs only when the build supplies the 64-bit program. It gets the same checks, except that PE32+
// and amd64 are expected.
TEST(Executable64, IsAPe32PlusGuiProgramWithTheSameIdentity) {
    const auto bytes = identity_test::read_file(BREVON_WINDOWS_EXE_X86_64);
    ASSERT_FALSE(bytes.empty()) << BREVON_WINDOWS_EXE_X86_64;
    const pe::PeFile exe = pe::read_pe(bytes);
    EXPECT_EQ(identity_test::check_kind(exe, {true, pe::machine_amd64}), Problems{});
    EXPECT_EQ(identity_test::check_system_imports(exe), Problems{});
    EXPECT_EQ(icon_problems(exe), Problems{});
    EXPECT_EQ(identity_test::check_version(exe, version_block), Problems{});
    EXPECT_EQ(identity_test::check_manifest(exe), Problems{});
}
#endif

// A copy of the 32-bit program with one property broken, and the check that
// must notice it.
struct Breakage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, const pe::PeFile&)> apply;
    // The same check the unbroken original must pass, so a non-empty result can come only from
    // apply's edit.
    std::function<Problems(const pe::PeFile&)> check;
};

// Lets GoogleTest name a parameter in messages instead of dumping its bytes.
void PrintTo(const Breakage& b, std::ostream* out) {
    *out << b.name;
}

// The DOS header keeps the PE signature's offset at 0x3c.
std::size_t pe_header(const std::vector<std::uint8_t>& file) {
    return identity_test::u32(file, 0x3c);
}

// Where a resource's data lies in the copy (the same place as in the original).
std::size_t offset_of(const pe::PeFile& original, std::uint16_t type, std::uint16_t id) {
    const pe::Resource* r = original.find(type, id);
    if (r == nullptr) {
        throw std::runtime_error("the original lacks the resource");
    }
    // The span points into exe_32()'s bytes, so its distance from their start is the file offset.
    // This holds only for a PeFile read from exe_32(), and same-length edits keep the offset valid
    // in the copy.
    return static_cast<std::size_t>(r->data.data() - exe_32().data());
}

// Overwrites the first occurrence of `from` in the resource's data with `to`
// (UTF-16 when `wide`).
void replace_in(std::vector<std::uint8_t>& file, const pe::PeFile& original, std::uint16_t type,
                std::uint16_t id, const std::string& from, const std::string& to, bool wide) {
    // Encodes ASCII text, adding a zero byte after each character when wide, which gives UTF-16LE:
    // "ab" becomes 61 00 62 00.
    const auto encode = [wide](const std::string& s) {
        std::vector<std::uint8_t> out;
        for (const char c : s) {
            out.push_back(static_cast<std::uint8_t>(c));
            if (wide) {
                out.push_back(0);
            }
        }
        return out;
    };
    const auto needle = encode(from);
    const auto replacement = encode(to);
    const std::size_t start = offset_of(original, type, id);
    // The search starts at the resource but may run to the end of the file.
    const auto found = std::search(file.begin() + static_cast<std::ptrdiff_t>(start), file.end(),
                                   needle.begin(), needle.end());
    // A replacement of another length would shift later bytes and spoil every offset. A missing
    // needle also throws, so a breakage cannot silently change nothing.
    if (found == file.end() || needle.size() != replacement.size()) {
        throw std::runtime_error("cannot break " + from);
    }
    std::copy(replacement.begin(), replacement.end(), found);
}

void set_u16(std::vector<std::uint8_t>& file, std::size_t at, std::uint16_t value) {
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// These fix the expectation, so each lambda fits Breakage::check.
const auto kind_32 = [](const pe::PeFile& exe) {
    return identity_test::check_kind(exe, {false, pe::machine_i386});
};
const auto version = [](const pe::PeFile& exe) {
    return identity_test::check_version(exe, version_block);
};

// Each edit must change bytes while read_pe can still parse the copy, so that the check notices
// the fault, not the parser.
const Breakage breakages[] = {
    {"MachineAmd64",
     [](auto& file, const auto&) { set_u16(file, pe_header(file) + 4, pe::machine_amd64); },
     kind_32},
    {"ConsoleSubsystem",
     [](auto& file, const auto&) {
         // 24 skips the 4-byte signature and the 20-byte COFF header. Subsystem lies 68 bytes into
         // the optional header in both PE32 and PE32+.
         set_u16(file, pe_header(file) + 24 + 68, pe::subsystem_console);
     },
     kind_32},
    {"ImportsACppRuntimeDll",
     [](auto& file, const auto&) {
         // Both names are ten bytes, so nothing after them moves. If ASSERT_NE fails, it returns
         // from this lambda only, and BrokenCopy's check that the copy differs then fails.
         const std::string from = "msvcrt.dll";
         const auto found = std::search(file.begin(), file.end(), from.begin(), from.end());
         ASSERT_NE(found, file.end());
         const std::string to = "libgcc.dll";
         std::copy(to.begin(), to.end(), found);
     },
     identity_test::check_system_imports},
    {"IconImageByteChanged",
     [](auto& file, const auto& exe) { file[offset_of(exe, pe::rt_icon, 30006) + 500] ^= 1; },
     icon_problems},
    {"IconGroupNumbersAnImageWrongly",
     [](auto& file, const auto& exe) {
         // After the 6-byte header come 14-byte entries. This reaches the third entry, and +12 is
         // its image id, changed from 30003 to 30009.
         set_u16(file, offset_of(exe, pe::rt_group_icon, 1) + 6 + 14 * 2 + 12, 30009);
     },
     icon_problems},
    {"IconGroupDepthWrong",
     [](auto& file, const auto& exe) {
         // Entry 5 is the 48-pixel 32-bit image; +6 is its bit count, set to 24.
         set_u16(file, offset_of(exe, pe::rt_group_icon, 1) + 6 + 14 * 5 + 6, 24);
     },
     icon_problems},
    {"FileVersionWrong",
     [](auto& file, const auto& exe) {
         // The fixed part follows the key "VS_VERSION_INFO" and its padding.
         file[offset_of(exe, pe::rt_version, 1) + 40 + 8 + 2] = 2;
     },
     version},
    {"OperatingSystemWrong",
     [](auto& file, const auto& exe) {
         // The operating-system field is 32 bytes into the fixed part. Its upper half's low byte
         // becomes 4, turning 0x4 into 0x40004.
         file[offset_of(exe, pe::rt_version, 1) + 40 + 32 + 2] = 4; // VOS_NT_WINDOWS32
     },
     version},
    {"VersionTextWrong",
     [](auto& file, const auto& exe) {
         replace_in(file, exe, pe::rt_version, 1, "Brevon.exe", "Brevon.exf", true);
     },
     version},
    {"StringKeyWrong",
     [](auto& file, const auto& exe) {
         // Changes a key rather than a value; keys are compared too.
         replace_in(file, exe, pe::rt_version, 1, "InternalName", "InternalNamf", true);
     },
     version},
    {"TranslationWrong",
     [](auto& file, const auto& exe) {
         // The Translation value holds language 0x0409, then code page 0x04B0, little-endian. The
         // code page becomes 0x04E4.
         replace_in(file, exe, pe::rt_version, 1, std::string("\x09\x04\xb0\x04", 4),
                    std::string("\x09\x04\xe4\x04", 4), false);
     },
     version},
    {"ManifestAsksForElevation",
     [](auto& file, const auto& exe) {
         // Two spaces pad the new value to the eleven bytes of "asInvoker" with its quotes.
         replace_in(file, exe, pe::rt_manifest, 1, "\"asInvoker\"", "\"asAdmin\"  ", false);
     },
     identity_test::check_manifest},
    {"ManifestWithoutPerMonitorV2",
     [](auto& file, const auto& exe) {
         replace_in(file, exe, pe::rt_manifest, 1, "PerMonitorV2", "PerMonitorV1", false);
     },
     identity_test::check_manifest},
};

class BrokenCopy : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenCopy, FailsItsCheck) {
    ASSERT_FALSE(exe_32().empty()) << BREVON_WINDOWS_EXE_I686;
    const pe::PeFile original = pe::read_pe(exe_32());
    // Shows that the check passes on the unbroken program, so a problem found on the copy comes
    // only from the breakage.
    ASSERT_EQ(GetParam().check(original), Problems{}) << "the original must pass";

    std::vector<std::uint8_t> copy = exe_32();
    GetParam().apply(copy, original);
    ASSERT_NE(copy, exe_32());
    // read_pe must still accept the copy; a FormatError here fails the test rather than counting
    // as noticed.
    const Problems found = GetParam().check(pe::read_pe(copy));
    EXPECT_NE(found, Problems{});
    for (const auto& problem : found) {
        std::cout << "  noticed: " << problem << '\n';
    }
}

// The breakage names become the test names, e.g. Breakages/BrokenCopy.FailsItsCheck/MachineAmd64.
INSTANTIATE_TEST_SUITE_P(Breakages, BrokenCopy, ::testing::ValuesIn(breakages),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader refuses what is not a whole executable rather than reading
// outside the file.
TEST(PeReader, RefusesFilesThatAreNotWholeExecutables) {
    const auto& whole = exe_32();
    ASSERT_FALSE(whole.empty());
    std::vector<std::uint8_t> no_mz = whole;
    no_mz[0] = 'X';
    std::vector<std::uint8_t> no_pe = whole;
    no_pe[pe_header(whole)] = 'X';
    std::vector<std::uint8_t> far_header = whole;
    // With the next line, the header offset becomes at least 0x7ffff0; the top byte stays as it
    // was in the file.
    set_u16(far_header, 0x3c, 0xfff0);
    far_header[0x3e] = 0x7f;
    const std::vector<std::uint8_t> cut(
        whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"empty", {}},
        {"MZ only", {'M', 'Z'}},
        {"no MZ", no_mz},
        {"no PE signature", no_pe},
        {"PE header past the end", far_header},
        {"cut in half", cut},
    };
    for (const auto& [name, bytes] : cases) {
        // Only FormatError passes; another exception, or none, fails and names the case.
        EXPECT_THROW(pe::read_pe(bytes), pe::FormatError) << name;
    }
}

TEST(PeReader, RefusesAVersionNodeLongerThanItsParent) {
    const pe::PeFile exe = pe::read_pe(exe_32());
    const pe::Resource* version_resource = exe.find(pe::rt_version, 1);
    ASSERT_NE(version_resource, nullptr);
    // Works on a copy, so the edit leaves the bytes behind the PeFile's spans untouched.
    std::vector<std::uint8_t> block(version_resource->data.begin(), version_resource->data.end());
    // The first child (StringFileInfo) follows the 40-byte head and the
    // 52-byte fixed part; make it claim more than the block holds.
    set_u16(block, 92, static_cast<std::uint16_t>(block.size()));
    EXPECT_THROW(pe::read_version_block(block), pe::FormatError);
    // The untouched data still parses, so the throw above comes from the edit.
    EXPECT_NO_THROW(pe::read_version_block(version_resource->data));
}

} // namespace
