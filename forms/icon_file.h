// Reads an icon file (the format that holds several bitmap images of one
// icon) and returns its 32-bit images as ARGB pixels, ready for a window
// system's icon property.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace forms {

struct IconImage {
    int width = 0;
    int height = 0;
    // Rows top to bottom; each pixel 0xAARRGGBB with straight alpha.
    std::vector<std::uint32_t> argb;

    bool operator==(const IconImage&) const = default;
};

// One entry of an icon file's directory, with its image's bytes (a bitmap
// or PNG image as the file stores it).
struct IconDirectoryEntry {
    std::uint8_t width; // as stored: 0 means 256
    std::uint8_t height;
    std::uint8_t color_count;
    std::uint16_t planes;
    std::uint16_t bit_count;
    std::span<const std::uint8_t> image;
};

// The file's directory in the file's order; empty when the file is not an
// icon file or an entry points outside it.
std::vector<IconDirectoryEntry> read_icon_directory(std::span<const std::uint8_t> file);

// The same directory as an icon group resource stores it: the 6-byte header,
// then per image a 14-byte entry that ends in the image's number instead of
// its offset, numbered from first_id in order.
std::vector<std::uint8_t> icon_group_directory(std::span<const IconDirectoryEntry> entries,
                                               std::uint16_t first_id);

// The file's uncompressed 32-bit images, in the file's order. Images of other
// depths are skipped. Any inconsistency (a short file, an entry pointing
// outside it, a header that disagrees with its entry) makes the whole file
// unreadable: the result is then empty.
std::vector<IconImage> decode_argb_icon_images(std::span<const std::uint8_t> file);

} // namespace forms
