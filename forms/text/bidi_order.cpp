#include "forms/text/bidi_order.h"

#include <algorithm>
#include <numeric>

namespace forms {

std::vector<std::size_t> visual_order(std::span<const std::uint8_t> levels,
                                      std::size_t trailing_blanks, std::uint8_t paragraph_level) {
    std::vector<std::uint8_t> line(levels.begin(), levels.end());
    // Trailing blanks sit at the paragraph's level, so a right-to-left
    // paragraph's line starts with its words at the right edge.
    for (std::size_t i = line.size() - std::min(trailing_blanks, line.size()); i < line.size(); ++i)
        line[i] = paragraph_level;

    std::vector<std::size_t> order(line.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (line.empty())
        return order;
    const auto [lowest, highest] = std::minmax_element(line.begin(), line.end());
    const int lowest_odd = *lowest | 1;
    // From the highest level down to the lowest odd one, reverse every run
    // of units at that level or higher.
    for (int level = *highest; level >= lowest_odd; --level) {
        std::size_t i = 0;
        while (i < order.size()) {
            if (line[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && line[order[end]] >= level)
                ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

} // namespace forms
