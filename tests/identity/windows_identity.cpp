/*
 * Compares a parsed executable with what it should carry: its kind, its imported DLLs, an icon
 * group matched against an icon file, the version block and the manifest. Each public check
 * returns Problems, one readable message per mismatch, and the list is empty when all holds, so
 * callers compare it with an empty list. check_version hands its work to three helpers that append
 * to one shared list. The icon, version and manifest checks stop with a single message when the
 * resource they need is absent.
 */
#include "windows_identity.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace identity_test {
namespace {

// Passing each char as unsigned char keeps std::tolower defined for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string hex(std::uint32_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << value;
    return out.str();
}

// Maps each char to one char16_t, which is correct only for ASCII.
std::u16string widen(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

// Reads four bytes little-endian. The top byte is shifted as uint32_t, since shifting the promoted
// int by 24 could overflow it. The span is indexed without checks, so callers first make sure four
// bytes remain.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// DLLs that come with every Windows from 7 on.
constexpr const char* system_dlls[] = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll",  "gdi32.dll",
    "imm32.dll",    "kernel32.dll", "msvcrt.dll",   "ntdll.dll",   "ole32.dll",
    "oleaut32.dll", "shcore.dll",   "shell32.dll",  "shlwapi.dll", "user32.dll",
    "usp10.dll",    "uxtheme.dll",  "version.dll",  "winmm.dll",   "ws2_32.dll",
};

// Matches exact names, ignoring case, so KERNEL32.dll passes; any name starting with api-ms-win-
// also passes.
bool is_system_dll(const std::string& name) {
    const std::string wanted = lower(name);
    return std::any_of(std::begin(system_dlls), std::end(system_dlls),
                       [&](const char* dll) { return wanted == dll; }) ||
           wanted.starts_with("api-ms-win-");
}

void check_fixed_part(const pe::VersionNode& root, const VersionBlock& expected,
                      Problems& problems) {
    // le32 indexes without checks, so a fixed part of the wrong size ends the comparison with one
    // message.
    if (root.value.size() != 52) {
        problems.push_back("fixed part is " + std::to_string(root.value.size()) + " bytes, not 52");
        return;
    }
    const auto field = [&](int index) {
        return le32(root.value, 4 * static_cast<std::size_t>(index));
    };
    // Packs two version parts into one field, the first in the upper half: {1, 0, 0, 0} gives
    // 0x10000 for half 0 and 0 for half 1.
    const auto pack = [](const std::array<std::uint16_t, 4>& v, int half) {
        return static_cast<std::uint32_t>(v[2 * half]) << 16 | v[2 * half + 1];
    };
    const std::pair<const char*, std::uint32_t> fields[] = {
        {"signature", 0xfeef04bd},
        {"file version (high)", pack(expected.file_version, 0)},
        {"file version (low)", pack(expected.file_version, 1)},
        {"product version (high)", pack(expected.product_version, 0)},
        {"product version (low)", pack(expected.product_version, 1)},
    };
    // Field 1, the structure version, is skipped; these indices pair with fields in order.
    const int indices[] = {0, 2, 3, 4, 5};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (field(indices[i]) != fields[i].second) {
            problems.push_back(std::string(fields[i].first) + " is " + hex(field(indices[i])) +
                               ", not " + hex(fields[i].second));
        }
    }
    const std::uint32_t mask = field(6);
    // Only bits that the mask in field 6 marks as valid count.
    if ((field(7) & mask) != expected.flags) {
        problems.push_back("flags are " + hex(field(7) & mask) + ", not " + hex(expected.flags));
    }
    if (field(8) != expected.os) {
        problems.push_back("operating system is " + hex(field(8)) + ", not " + hex(expected.os));
    }
    if (field(9) != expected.type) {
        problems.push_back("file type is " + hex(field(9)) + ", not " + hex(expected.type));
    }
}

void check_strings(const pe::VersionNode& root, const VersionBlock& expected, Problems& problems) {
    const pe::VersionNode* info = root.child(u"StringFileInfo");
    if (info == nullptr) {
        problems.push_back("no StringFileInfo");
        return;
    }
    // Strings are examined only when exactly one table exists and it has the expected key.
    if (info->children.size() != 1 || info->children[0].key != widen(expected.table_key)) {
        problems.push_back("StringFileInfo does not hold exactly the table " + expected.table_key);
        return;
    }
    std::vector<std::pair<std::string, std::string>> found;
    for (const pe::VersionNode& entry : info->children[0].children) {
        if (!entry.text) {
            problems.push_back("entry " + pe::narrow(entry.key) + " is not text");
        }
        // A non-text entry is still collected, so the comparison below covers every entry.
        found.emplace_back(pe::narrow(entry.key), pe::narrow(entry.text_value()));
    }
    // Compares keys, values and their order at once; on a mismatch the whole table found is
    // listed, one line per entry.
    if (found != expected.strings) {
        std::string listing;
        for (const auto& [key, value] : found) {
            listing += "\n  " + key + " = \"" + value + "\"";
        }
        problems.push_back("string table differs; it holds:" + listing);
    }
}

void check_translation(const pe::VersionNode& root, const VersionBlock& expected,
                       Problems& problems) {
    const pe::VersionNode* vars = root.child(u"VarFileInfo");
    const pe::VersionNode* translation = vars ? vars->child(u"Translation") : nullptr;
    if (translation == nullptr) {
        problems.push_back("no VarFileInfo\\Translation");
        return;
    }
    const auto& v = translation->value;
    // The language goes in the low half and the code page in the high half, matching the
    // little-endian value: 0x0409 and 0x04B0 give 0x04B00409.
    const std::uint32_t want =
        static_cast<std::uint32_t>(expected.translation[1]) << 16 | expected.translation[0];
    // A value longer than four bytes fails too, so an extra translation pair is reported.
    if (v.size() != 4 || le32(v, 0) != want) {
        problems.push_back("translation is not exactly language " + hex(expected.translation[0]) +
                           ", code page " + hex(expected.translation[1]));
    }
}

} // namespace

Problems check_kind(const pe::PeFile& exe, ExecutableKind expected) {
    Problems problems;
    if (exe.pe32_plus != expected.pe32_plus) {
        problems.push_back(exe.pe32_plus ? "PE32+ (64-bit), not PE32" : "PE32, not PE32+");
    }
    if (exe.machine != expected.machine) {
        problems.push_back("machine " + hex(exe.machine) + ", not " + hex(expected.machine));
    }
    // The GUI subsystem is required whatever kind is expected.
    if (exe.subsystem != pe::subsystem_gui) {
        problems.push_back("subsystem " + std::to_string(exe.subsystem) + ", not the GUI (2)");
    }
    return problems;
}

Problems check_system_imports(const pe::PeFile& exe) {
    Problems problems;
    // Without this, an empty import list would pass the loop unnoticed.
    if (exe.imported_dlls.empty()) {
        problems.push_back("imports nothing at all");
    }
    for (const std::string& dll : exe.imported_dlls) {
        if (!is_system_dll(dll)) {
            problems.push_back("imports " + dll + ", which Windows does not provide");
        }
    }
    return problems;
}

Problems check_icon_group(const pe::PeFile& exe, std::span<const std::uint8_t> icon_file,
                          std::span<const IconImageSpec> images, std::uint16_t group_id,
                          std::uint16_t first_id) {
    Problems problems;
    const pe::Resource* group_resource = exe.find(pe::rt_group_icon, group_id);
    if (group_resource == nullptr) {
        // A missing group or a wrong entry count ends the check with one message, because entries
        // could then not be paired with images.
        return {"no icon group " + std::to_string(group_id)};
    }
    const auto group = pe::read_icon_group(group_resource->data);
    if (group.size() != images.size()) {
        return {"icon group lists " + std::to_string(group.size()) + " images, not " +
                std::to_string(images.size())};
    }
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::string which = "icon group entry " + std::to_string(i + 1) + ": ";
        const pe::IconGroupEntry& e = group[i];
        const auto id = static_cast<std::uint16_t>(first_id + i);
        const auto [size, bits] = images[i];
        if (e.id != id) {
            problems.push_back(which + "image " + std::to_string(e.id) + ", not " +
                               std::to_string(id));
        }
        if (e.width != size || e.height != size || e.bit_count != bits || e.planes != 1 ||
            e.colour_count != (bits == 4 ? 16 : 0)) {
            problems.push_back(which + std::to_string(e.width) + "x" + std::to_string(e.height) +
                               " at " + std::to_string(e.bit_count) + " bits, not " +
                               std::to_string(size) + "x" + std::to_string(size) + " at " +
                               std::to_string(bits));
        }
        // The icon file's directory entry i: its size and offset of the image.
        const std::size_t entry = 6 + 16 * i;
        // The icon file has a 6-byte header and 16-byte entries; entry i holds the image size at
        // +8 and the offset at +12.
        if (icon_file.size() < entry + 16) {
            problems.push_back(which + "the icon file has no such image");
            continue;
        }
        const std::uint32_t bytes = le32(icon_file, entry + 8);
        const std::uint32_t offset = le32(icon_file, entry + 12);
        // Four things must agree: the group entry's byte count, the resource size, the icon file
        // entry's size, and the bytes themselves. Widening to size_t keeps offset plus size from
        // wrapping.
        const pe::Resource* image = exe.find(pe::rt_icon, id);
        if (image == nullptr) {
            problems.push_back(which + "no icon image " + std::to_string(id));
        } else if (e.bytes != image->data.size() || image->data.size() != bytes ||
                   offset + std::size_t{bytes} > icon_file.size() ||
                   std::memcmp(image->data.data(), icon_file.data() + offset, bytes) != 0) {
            problems.push_back(which + "image " + std::to_string(id) +
                               " is not the icon file's image " + std::to_string(i + 1));
        }
    }
    return problems;
}

Problems check_version(const pe::PeFile& exe, const VersionBlock& expected) {
    const pe::Resource* resource = exe.find(pe::rt_version, 1);
    if (resource == nullptr) {
        return {"no version resource 1"};
    }
    // A block that cannot be parsed throws FormatError here instead of becoming a problem.
    const pe::VersionNode root = pe::read_version_block(resource->data);
    Problems problems;
    if (root.key != u"VS_VERSION_INFO") {
        problems.push_back("the block is called " + pe::narrow(root.key));
    }
    // The three parts are checked independently, so one run can report faults in each.
    check_fixed_part(root, expected, problems);
    check_strings(root, expected, problems);
    check_translation(root, expected, problems);
    return problems;
}

Problems check_manifest(const pe::PeFile& exe) {
    const pe::Resource* resource = exe.find(pe::rt_manifest, 1);
    if (resource == nullptr) {
        return {"no manifest 1"};
    }
    // The bytes are searched as single-byte text, so each piece must match exactly in spelling,
    // quoting and spacing.
    const std::string text(resource->data.begin(), resource->data.end());
    // PerMonitorV2 must follow the opening dpiAwareness tag directly.
    const char* needed[] = {
        "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
        "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
        "PerMonitorV2",
        "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm",
        "<requestedExecutionLevel level=\"asInvoker\"",
    };
    Problems problems;
    for (const char* part : needed) {
        if (text.find(part) == std::string::npos) {
            problems.push_back(std::string("manifest lacks ") + part);
        }
    }
    return problems;
}

} // namespace identity_test
