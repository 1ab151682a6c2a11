/*
 * Counts the leading units that fit beside the ellipsis, then drops blanks left at the cut.
 */
#include "forms/text/ellipsis.h"

namespace forms {

std::size_t units_before_ellipsis(std::span<const TextUnit> line, long long max_width,
                                  long long ellipsis_advance) {
    long long width = ellipsis_advance;
    std::size_t kept = 0;
    while (kept < line.size() && width + line[kept].advance <= max_width)
        width += line[kept++].advance;
    // Max 10, ellipsis 3, units 4, blank 2, 4: two fit at width 9, then the blank goes, leaving
    // one.
    while (kept > 0 && line[kept - 1].blank)
        --kept;
    return kept;
}

} // namespace forms
