// A reader for Windows executables (PE32 and PE32+), enough to check what a
// built Brevon.exe carries: its machine and subsystem, the DLLs it imports,
// and its resources, including the version block's tree. It only reads; every
// offset is checked against the file, and anything inconsistent is an error.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace pe {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::uint16_t machine_i386 = 0x014c;
inline constexpr std::uint16_t machine_amd64 = 0x8664;
inline constexpr std::uint16_t subsystem_gui = 2;
inline constexpr std::uint16_t subsystem_console = 3;

inline constexpr std::uint16_t rt_icon = 3;
inline constexpr std::uint16_t rt_group_icon = 14;
inline constexpr std::uint16_t rt_version = 16;
inline constexpr std::uint16_t rt_manifest = 24;

struct Resource {
    std::uint16_t type = 0;
    // Numbered resources have an id; named ones (id 0) a name.
    std::uint16_t id = 0;
    std::u16string name;
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data; // inside the file that was read
};

struct PeFile {
    bool pe32_plus = false; // 64-bit optional header
    std::uint16_t machine = 0;
    std::uint16_t subsystem = 0;
    // The DLL names of the import table and the delay-load table, as written.
    std::vector<std::string> imported_dlls;
    // Every resource, in the directory's order (types, then names, then
    // languages, each ascending as the format requires).
    std::vector<Resource> resources;

    // The resource of `type` and numeric `id` (any language); null if none.
    const Resource* find(std::uint16_t type, std::uint16_t id) const;
};

// Reads `file`, which must stay alive as long as the result. Throws
// FormatError naming the first inconsistency.
PeFile read_pe(std::span<const std::uint8_t> file);

// One node of a version block (VS_VERSIONINFO and its StringFileInfo,
// StringTable, String, VarFileInfo and Var children).
struct VersionNode {
    std::u16string key;
    bool text = false; // wType 1: the value is UTF-16 text
    std::span<const std::uint8_t> value;
    std::vector<VersionNode> children;

    // The value as text, without its terminating NUL.
    std::u16string text_value() const;
    const VersionNode* child(std::u16string_view key) const;
};

// Parses a version resource. Throws FormatError when a length runs outside
// its parent or the block is cut short.
VersionNode read_version_block(std::span<const std::uint8_t> data);

// An icon group directory entry (GRPICONDIRENTRY).
struct IconGroupEntry {
    int width = 0; // 0 in the data means 256
    int height = 0;
    int colour_count = 0;
    int planes = 0;
    int bit_count = 0;
    std::uint32_t bytes = 0;
    std::uint16_t id = 0;
    friend bool operator==(const IconGroupEntry&, const IconGroupEntry&) = default;
};

// Parses an RT_GROUP_ICON resource. Throws FormatError when it is not an
// icon group or is cut short.
std::vector<IconGroupEntry> read_icon_group(std::span<const std::uint8_t> data);

std::string narrow(std::u16string_view text); // for messages; non-ASCII as '?'

} // namespace pe
