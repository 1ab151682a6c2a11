/*
 * Parses a PE executable held in memory into the machine, format, subsystem, imported DLL names
 * and the resource list, and decodes version blocks, icon groups and UTF-16 text from resource
 * data. Every read goes through Bytes, which throws FormatError naming the range and offset
 * instead of reading past its end. read_pe must fill the section table before resolving any
 * relative address, because Image::offset_of maps addresses only through those sections. The
 * resource tree is walked recursively with one Resource path shared across levels and copied at
 * each leaf.
 */
#include "pe_file.h"

#include <algorithm>

namespace pe {
namespace {

// Bounds-checked little-endian reads from one byte range.
class Bytes {
  public:
    // A span only views the bytes, so they must outlive this object; `what` labels the range in
    // every error message.
    Bytes(std::span<const std::uint8_t> data, const char* what) : data_(data), what_(what) {}

    std::size_t size() const { return data_.size(); }
    std::uint8_t u8(std::size_t at) const { return span(at, 1)[0]; }
    std::uint16_t u16(std::size_t at) const {
        const auto b = span(at, 2);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        // Low half first, so bytes 01 02 03 04 read as 0x04030201; each half is bounds-checked on
        // its own.
        return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16;
    }
    std::span<const std::uint8_t> span(std::size_t at, std::size_t length) const {
        // Comparing `length` with `size - at`, after ruling out `at > size`, keeps a huge length
        // from wrapping the sum past the check.
        if (at > data_.size() || length > data_.size() - at) {
            throw FormatError(std::string(what_) + ": " + std::to_string(length) + " bytes at " +
                              std::to_string(at) + " run past its end (" +
                              std::to_string(data_.size()) + " bytes)");
        }
        return data_.subspan(at, length);
    }
    // A UTF-16 text ending in NUL at `at`; `end` receives the offset after the NUL.
    std::u16string text(std::size_t at, std::size_t& end) const {
        std::u16string out;
        // The loop ends only at a zero unit; text without one throws once u16 reaches the end of
        // the range.
        for (;; at += 2) {
            const std::uint16_t unit = u16(at);
            if (unit == 0) {
                end = at + 2;
                return out;
            }
            out.push_back(static_cast<char16_t>(unit));
        }
    }

  private:
    std::span<const std::uint8_t> data_;
    const char* what_;
};

struct Section {
    std::uint32_t rva;
    std::uint32_t virtual_size;
    std::uint32_t file_offset;
    std::uint32_t file_size;
};

class Image {
  public:
    Image(std::span<const std::uint8_t> file) : file_(file, "file") {}

    const Bytes& file() const { return file_; }
    // Empty until read_pe fills it, so offset_of throws for every address before then.
    std::vector<Section> sections;

    // The file offset of a relative virtual address that lies in a section's
    // file data, with at least `length` bytes behind it there.
    std::size_t offset_of(std::uint32_t rva, std::size_t length = 1) const {
        for (const Section& s : sections) {
            // Only bytes both inside the virtual size and stored in the file are addressable: with
            // virtual_size 0x2000 and file_size 0x1800, s.rva + 0x17FF holds one byte, so a length
            // of 2 there fails.
            const std::uint32_t stored = std::min(s.virtual_size, s.file_size);
            if (rva >= s.rva && rva - s.rva < stored && length <= stored - (rva - s.rva)) {
                return s.file_offset + (rva - s.rva);
            }
        }
        throw FormatError("address " + std::to_string(rva) + " (" + std::to_string(length) +
                          " bytes) lies in no section's data");
    }
    std::string ascii_at(std::uint32_t rva) const {
        std::size_t at = offset_of(rva);
        std::string out;
        // Stops at the first zero byte; a name with none throws when u8 runs past the end of the
        // file.
        while (const std::uint8_t c = file_.u8(at++)) {
            out.push_back(static_cast<char>(c));
        }
        return out;
    }

  private:
    Bytes file_;
};

struct DataDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

constexpr int import_directory = 1;
constexpr int resource_directory = 2;
constexpr int delay_import_directory = 13;

// Collects the names of an import-style table whose entries are `entry_size` bytes, each holding
// the address of its NUL-terminated ASCII name at `name_field`; a zero address means no table.
std::vector<std::string> dll_names(const Image& image, DataDirectory dir, std::size_t entry_size,
                                   std::size_t name_field) {
    std::vector<std::string> names;
    if (dir.rva == 0) {
        return names;
    }
    for (std::uint32_t entry = dir.rva;; entry += static_cast<std::uint32_t>(entry_size)) {
        const std::size_t at = image.offset_of(entry, entry_size);
        const auto raw = image.file().span(at, entry_size);
        // An entry of all zero bytes ends the table; the whole entry must lie in section data, or
        // offset_of throws first.
        if (std::all_of(raw.begin(), raw.end(), [](std::uint8_t b) { return b == 0; })) {
            return names;
        }
        names.push_back(image.ascii_at(image.file().u32(at + name_field)));
    }
}

// Flattens the three-level resource tree into one Resource per data entry; offsets inside the tree
// count from the directory's start in tree_, while a leaf's data address is image-relative and
// goes through offset_of.
class ResourceWalker {
  public:
    ResourceWalker(const Image& image, DataDirectory dir)
        : image_(image), base_(image.offset_of(dir.rva, dir.size)),
          tree_(image.file().span(base_, dir.size), "resource directory") {}

    std::vector<Resource> walk() {
        std::vector<Resource> out;
        Resource path;
        directory(0, 0, path, out);
        return out;
    }

  private:
    static constexpr std::uint32_t high_bit = 0x80000000u;

    void directory(std::size_t at, int level, Resource& path, std::vector<Resource>& out) {
        // Named entries and numbered entries are counted separately in the header and follow it
        // together, 8 bytes each, after its 16 bytes.
        const std::size_t entries = std::size_t{tree_.u16(at + 12)} + tree_.u16(at + 14);
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t entry = at + 16 + 8 * i;
            const std::uint32_t name = tree_.u32(entry);
            const std::uint32_t target = tree_.u32(entry + 4);
            // Each level overwrites its own field of the shared path before descending, so a leaf
            // copy carries the type, name and language of the entries above it.
            name_level(level, name, path);
            const bool is_directory = (target & high_bit) != 0;
            // Levels 0 and 1 (type, name) must point to directories and level 2 (language) to
            // data; a directory entry at level 2, for example, throws.
            if (is_directory != (level < 2)) {
                throw FormatError("resource tree: level " + std::to_string(level) +
                                  (is_directory ? " holds a directory" : " holds data"));
            }
            if (is_directory) {
                directory(target & ~high_bit, level + 1, path, out);
            } else {
                Resource leaf = path;
                const std::uint32_t rva = tree_.u32(target);
                const std::uint32_t size = tree_.u32(target + 4);
                leaf.data = image_.file().span(image_.offset_of(rva, size), size);
                out.push_back(leaf);
            }
        }
    }

    void name_level(int level, std::uint32_t name, Resource& path) const {
        const bool named = (name & high_bit) != 0;
        if (level == 0) {
            if (named) {
                throw FormatError("resource tree: a named resource type");
            }
            path.type = static_cast<std::uint16_t>(name);
        } else if (level == 1) {
            // Setting both fields keeps a numbered entry from inheriting a name left by a named
            // sibling, and the reverse.
            path.id = named ? 0 : static_cast<std::uint16_t>(name);
            path.name = named ? counted_name(name & ~high_bit) : std::u16string();
        } else {
            path.language = static_cast<std::uint16_t>(name);
        }
    }

    // The length in UTF-16 units comes first and no NUL follows.
    std::u16string counted_name(std::size_t at) const {
        std::u16string out;
        const std::size_t length = tree_.u16(at);
        for (std::size_t i = 0; i < length; ++i) {
            out.push_back(static_cast<char16_t>(tree_.u16(at + 2 + 2 * i)));
        }
        return out;
    }

    const Image& image_;
    std::size_t base_;
    Bytes tree_;
};

// Rounds up to a multiple of four: 38 becomes 40, 40 stays 40.
std::size_t align4(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

// Each node is read inside its own `length` bytes, so a child cannot reach beyond its parent;
// `end` is returned in the caller's coordinates.
VersionNode version_node(const Bytes& block, std::size_t at, std::size_t& end) {
    const std::size_t length = block.u16(at);
    const auto node_bytes = block.span(at, length);
    const Bytes node(node_bytes, "version block node");
    VersionNode out;
    const std::size_t value_length = node.u16(2);
    const std::uint16_t type = node.u16(4);
    if (type > 1) {
        throw FormatError("version block: node type " + std::to_string(type));
    }
    out.text = type == 1;
    std::size_t after_key = 0;
    // Example: a key of 15 units plus its NUL takes 32 bytes from offset 6, so after_key is 38 and
    // the value starts at 40.
    out.key = node.text(6, after_key);
    std::size_t cursor = align4(after_key);
    // A text's value length counts UTF-16 units, a binary one bytes.
    const std::size_t value_bytes = out.text ? 2 * value_length : value_length;
    if (value_bytes > 0) {
        out.value = node.span(cursor, value_bytes);
        cursor = align4(cursor + value_bytes);
    }
    // A child needs at least 8 bytes for its header and key or it throws, so child_end always
    // passes cursor and the loop advances.
    while (cursor < length) {
        std::size_t child_end = 0;
        out.children.push_back(version_node(node, cursor, child_end));
        cursor = align4(child_end);
    }
    end = at + length;
    return out;
}

} // namespace

// Matches numbered resources only; the pointer is into `resources` and stays valid only while that
// vector is unchanged.
const Resource* PeFile::find(std::uint16_t type, std::uint16_t id) const {
    const auto found = std::find_if(resources.begin(), resources.end(), [&](const Resource& r) {
        return r.type == type && r.name.empty() && r.id == id;
    });
    return found == resources.end() ? nullptr : &*found;
}

PeFile read_pe(std::span<const std::uint8_t> data) {
    Image image(data);
    const Bytes& file = image.file();
    // 64 bytes is the DOS header; its offset 0x3c holds where the PE signature lies.
    if (file.size() < 64 || file.u16(0) != 0x5a4d) {
        throw FormatError("no MZ header");
    }
    const std::size_t pe = file.u32(0x3c);
    if (file.u32(pe) != 0x00004550) {
        throw FormatError("no PE signature");
    }
    PeFile out;
    out.machine = file.u16(pe + 4);
    const std::size_t section_count = file.u16(pe + 6);
    const std::size_t optional_size = file.u16(pe + 20);
    const std::size_t optional = pe + 24;
    const std::uint16_t magic = file.u16(optional);
    if (magic != 0x10b && magic != 0x20b) {
        throw FormatError("optional header magic " + std::to_string(magic));
    }
    out.pe32_plus = magic == 0x20b;
    out.subsystem = file.u16(optional + 68);
    // PE32+ widens some optional-header fields to 64 bits, moving the data directories 16 bytes
    // later; their count sits in the four bytes just before them.
    const std::size_t directories_at = optional + (out.pe32_plus ? 112 : 96);
    const std::size_t directory_count = file.u32(directories_at - 4);
    // A directory past the declared count reads as absent (address 0) rather than failing.
    const auto directory = [&](int index) {
        if (static_cast<std::size_t>(index) >= directory_count) {
            return DataDirectory{};
        }
        const std::size_t at = directories_at + 8 * static_cast<std::size_t>(index);
        if (at + 8 > optional + optional_size) {
            throw FormatError("data directory outside the optional header");
        }
        return DataDirectory{file.u32(at), file.u32(at + 4)};
    };

    // The section table follows the optional header at its declared size, 40 bytes per section.
    const std::size_t sections_at = optional + optional_size;
    for (std::size_t i = 0; i < section_count; ++i) {
        const std::size_t at = sections_at + 40 * i;
        Section s{file.u32(at + 12), file.u32(at + 8), file.u32(at + 20), file.u32(at + 16)};
        // Called only for its check: a section whose stored data runs past the file throws here.
        file.span(s.file_offset, s.file_size); // the section's data lies in the file
        image.sections.push_back(s);
    }

    // Import descriptors are 20 bytes with the name address at 12; delay-load descriptors are 32
    // bytes with it at 4. Delay-loaded names follow the ordinary ones.
    out.imported_dlls = dll_names(image, directory(import_directory), 20, 12);
    for (auto& name : dll_names(image, directory(delay_import_directory), 32, 4)) {
        out.imported_dlls.push_back(std::move(name));
    }
    const DataDirectory resources = directory(resource_directory);
    if (resources.rva != 0) {
        out.resources = ResourceWalker(image, resources).walk();
    }
    return out;
}

std::u16string VersionNode::text_value() const {
    std::u16string out;
    // Pairs are little-endian; an odd final byte is dropped, and one trailing NUL is removed, so
    // bytes 41 00 00 00 give "A".
    for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        out.push_back(static_cast<char16_t>(value[i] | value[i + 1] << 8));
    }
    if (!out.empty() && out.back() == u'\0') {
        out.pop_back();
    }
    return out;
}

const VersionNode* VersionNode::child(std::u16string_view wanted) const {
    for (const VersionNode& c : children) {
        if (c.key == wanted) {
            return &c;
        }
    }
    return nullptr;
}

VersionNode read_version_block(std::span<const std::uint8_t> data) {
    const Bytes block(data, "version block");
    std::size_t end = 0;
    VersionNode root = version_node(block, 0, end);
    return root;
}

std::vector<IconGroupEntry> read_icon_group(std::span<const std::uint8_t> data) {
    const Bytes group(data, "icon group");
    if (group.u16(0) != 0 || group.u16(2) != 1) {
        throw FormatError("icon group: not an icon directory");
    }
    const std::size_t count = group.u16(4);
    // The size must match exactly: 8 entries need 6 + 14 × 8 = 118 bytes.
    if (data.size() != 6 + 14 * count) {
        throw FormatError("icon group: " + std::to_string(data.size()) + " bytes for " +
                          std::to_string(count) + " entries");
    }
    std::vector<IconGroupEntry> out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 14 * i;
        // A stored width or height of 0 stands for 256.
        const auto dimension = [](int v) { return v == 0 ? 256 : v; };
        out.push_back({dimension(group.u8(at)), dimension(group.u8(at + 1)), group.u8(at + 2),
                       group.u16(at + 4), group.u16(at + 6), group.u32(at + 8),
                       group.u16(at + 12)});
    }
    return out;
}

std::string narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) {
        // Any unit outside ASCII becomes '?', so the result has exactly one byte per unit.
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

} // namespace pe
