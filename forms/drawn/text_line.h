// One line of text as it is painted: either characters that the control's
// font draws as they stand, or glyphs that the backend's shaping has chosen
// and placed (then `text` is empty).
#pragma once

#include <string>
#include <vector>

namespace forms::drawn {

struct PlacedGlyph {
    const void* face; // the backend's own face, which only its surface reads
    unsigned index;   // the glyph's index in that face
    int x;            // from the line's left end
    int y;            // from the baseline, downwards
};

struct TextLine {
    std::u32string text;
    std::vector<PlacedGlyph> glyphs;
    int width = 0; // what layout measured and what is painted
};

} // namespace forms::drawn
