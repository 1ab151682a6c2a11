// Breaking a paragraph that has been measured unit by unit into lines. A
// unit is what may never be split: a grapheme cluster as shaping forms it
// (a base letter with its marks, a ligature, an emoji sequence). The rules
// are those of layout_lines, applied to units instead of characters.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace forms {

struct TextUnit {
    long long advance; // in whatever unit the caller measures, the same as max_width
    bool blank;        // a space or a tab: a place to wrap
};

// The units [begin, end) of one line and the sum of their advances.
struct UnitLine {
    std::size_t begin;
    std::size_t end;
    long long width;
};

// Lays out one paragraph (no line ends in it) in lines no wider than
// max_width, at most max_lines of them; a paragraph with no units gives one
// empty line. The wrap rules, the blanks that are kept or dropped and the
// cap on units a line are those documented at layout_lines.
std::vector<UnitLine> wrap_units(std::span<const TextUnit> units, long long max_width,
                                 std::size_t max_lines);

} // namespace forms
