// What Brevon.exe must carry, as checks that list every way a read-back
// executable falls short: its kind (PE32 or PE32+, machine, GUI subsystem),
// DLLs that only the system provides, the icon group and its images, the
// version block and the manifest. An empty list means the property holds.
#pragma once

#include "pe_file.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace identity_test {

using Problems = std::vector<std::string>;

struct ExecutableKind {
    bool pe32_plus;
    std::uint16_t machine;
};
Problems check_kind(const pe::PeFile& exe, ExecutableKind expected);

// Every imported DLL must be one that Windows itself provides; a C++ runtime,
// libgcc or winpthread DLL is a program that does not start on its own.
Problems check_system_imports(const pe::PeFile& exe);

struct IconImageSpec {
    int size;
    int bit_count;
};
// Icon group `group_id` lists one image per row of `images`, numbered from
// `first_id` in that order, with the row's size and depth, and each numbered
// image holds the same bytes as the matching image of `icon_file`.
Problems check_icon_group(const pe::PeFile& exe, std::span<const std::uint8_t> icon_file,
                          std::span<const IconImageSpec> images, std::uint16_t group_id,
                          std::uint16_t first_id);

struct VersionBlock {
    std::array<std::uint16_t, 4> file_version;
    std::array<std::uint16_t, 4> product_version;
    std::uint32_t flags;
    std::uint32_t os;
    std::uint32_t type;
    std::string table_key; // e.g. "040904B0"
    std::vector<std::pair<std::string, std::string>> strings;
    std::array<std::uint16_t, 2> translation; // language, code page
};
// Version resource 1: its fixed part, its one string table with exactly
// these entries in this order, and its one translation.
Problems check_version(const pe::PeFile& exe, const VersionBlock& expected);

// Manifest 1: common controls 6, per-monitor (v2) DPI awareness with the
// older per-monitor setting beside it, and no request for elevation.
Problems check_manifest(const pe::PeFile& exe);

} // namespace identity_test
