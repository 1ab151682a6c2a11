// The order in which the units of one line are drawn, left to right, from
// their bidi embedding levels (even: left to right, odd: right to left), as
// the Unicode bidi algorithm reorders a line (rules L1 and L2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace forms {

// `levels` are per unit in logical order; the last `trailing_blanks` units
// (blanks at the end of the line) take the paragraph's level first.
// Returns the logical indices in visual order.
std::vector<std::size_t> visual_order(std::span<const std::uint8_t> levels,
                                      std::size_t trailing_blanks, std::uint8_t paragraph_level);

} // namespace forms
