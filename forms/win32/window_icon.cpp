/*
 * Makes icons from an icon file's bytes: its directory becomes an icon group that the system picks
 * the best image from for a pixel size, and that image becomes the icon. window_icons does this
 * for the large and small sizes at a density.
 */
#include "forms/win32/window_icon.h"

#include "forms/icon_file.h"
#include "forms/win32/dpi.h"

#include <vector>

namespace forms::win32 {

IconHandle icon_from_file(std::span<const std::uint8_t> file, int size) {
    const std::vector<IconDirectoryEntry> entries = read_icon_directory(file);
    if (entries.empty())
        return nullptr;
    // The system chooses among an icon group's images by their numbers.
    std::vector<std::uint8_t> group = icon_group_directory(entries, 1);
    const int id = LookupIconIdFromDirectoryEx(group.data(), TRUE, size, size, LR_DEFAULTCOLOR);
    // The system returns the chosen image's number, counted from 1 as the group was built; 0 or a
    // number past the entries gives no icon.
    if (id < 1 || static_cast<std::size_t>(id) > entries.size())
        return nullptr;
    std::vector<std::uint8_t> image(entries[static_cast<std::size_t>(id - 1)].image.begin(),
                                    entries[static_cast<std::size_t>(id - 1)].image.end());
    return IconHandle(CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                               0x00030000, size, size, LR_DEFAULTCOLOR));
}

WindowIcons window_icons(std::span<const std::uint8_t> file, UINT dpi) {
    return {icon_from_file(file, system_metric(SM_CXICON, dpi)),
            icon_from_file(file, system_metric(SM_CXSMICON, dpi))};
}

} // namespace forms::win32
