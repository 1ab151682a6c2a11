// Text that needs more than its face drawing character after character:
// characters the face lacks, marks that attach to a letter, scripts whose
// letters join or reorder, right-to-left text. Each paragraph is shaped with
// HarfBuzz, face by face, and its bidi levels come from FriBidi; lines are
// broken between the clusters that shaping forms, measured with the very
// advances they are drawn with, and each line is put in visual order.
#pragma once

#include "forms/drawn/text_line.h"
#include "forms/x11/font.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace forms::x11 {

// Lays out UTF-8 `text` in at most `max_lines` lines no wider than
// `max_width` pixels, with the line rules of layout_lines; when the text
// goes on past the last line, that line ends with "…". Nothing when the
// shaping libraries cannot be loaded.
std::optional<std::vector<drawn::TextLine>> shape_lines(std::string_view text, int max_width,
                                                        std::size_t max_lines, const Font& font);

} // namespace forms::x11
