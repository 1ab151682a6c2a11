// The last line shown when the text goes on past the label's band: it ends
// with "…" so the reader knows there is more.
#pragma once

#include "forms/text/unit_lines.h"

#include <cstddef>
#include <span>

namespace forms {

// How many of a line's units to keep before the "…": as many as fit in
// max_width together with it, and then no blank at the end, so the "…"
// follows the last word it cuts. Zero when not even one unit fits.
std::size_t units_before_ellipsis(std::span<const TextUnit> line, long long max_width,
                                  long long ellipsis_advance);

} // namespace forms
