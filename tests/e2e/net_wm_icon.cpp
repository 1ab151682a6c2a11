/*
 * Reads the program's icon file and splits a _NET_WM_ICON property into images that tests compare
 * with it.
 */
#include "net_wm_icon.h"

#include <fstream>
#include <iterator>

namespace e2e {

std::vector<std::uint8_t> program_icon_file() {
    std::ifstream in(BREVON_ICON_FILE, std::ios::binary);
    // A file that cannot be opened yields an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<forms::IconImage> net_wm_icon_images(const std::vector<long>& items) {
    std::vector<forms::IconImage> images;
    std::size_t at = 0;
    // Parsing stops at the first size pair with a non-positive side or too few pixels; e.g.
    // {2,1,a,b,3,3,c} gives one 2×1 image and drops the 3×3 one.
    while (at + 2 <= items.size()) {
        forms::IconImage image;
        image.width = static_cast<int>(items[at]);
        image.height = static_cast<int>(items[at + 1]);
        at += 2;
        const auto pixels = static_cast<std::size_t>(image.width) * image.height;
        if (image.width <= 0 || image.height <= 0 || at + pixels > items.size())
            break;
        for (std::size_t i = 0; i < pixels; ++i) {
            // Xlib hands format-32 data back as longs, sign-extended.
            image.argb.push_back(static_cast<std::uint32_t>(items[at + i] & 0xFFFFFFFF));
        }
        at += pixels;
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace e2e
