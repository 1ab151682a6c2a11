// Painting of the two kinds of control. Painting only reads the control's
// state; input handling changes it elsewhere.
#pragma once

#include "forms/description.h"
#include "forms/drawn/surface.h"
#include "forms/drawn/text_line.h"
#include "forms/pixel_rect.h"
#include "forms/text/line_layout.h"

#include <string_view>
#include <vector>

namespace forms::drawn {

// Whether the painter shows text in `font` as described: it draws no lines
// under or through text, and reads text as Unicode, which the ANSI
// character set (0) is a part of but a symbol set is not.
bool can_draw(const FontDescription& font);

// The area inside a label's border where its text goes.
PixelRect label_text_area(const LabelDescription& label, const PixelRect& bounds);

// Lays the text out in the whole lines that fit in the label's text area;
// when the text goes on past them, the last one ends with "…". Text that
// the font draws as it stands is laid out character by character; anything
// else (a character the face lacks, marks, joining or right-to-left
// scripts) is left to the font's shaping.
std::vector<TextLine> layout_label_text(std::string_view text, const PixelRect& text_area,
                                        const FontMetrics& font);

// One line with no limit on its width, as a button's caption.
TextLine layout_caption(std::string_view text, const FontMetrics& font);

void paint_label(Surface& surface, const LabelDescription& label, const PixelRect& bounds,
                 const std::vector<TextLine>& lines);

struct ButtonLook {
    bool pressed;
    bool focused;
};

void paint_button(Surface& surface, const ButtonDescription& button, const PixelRect& bounds,
                  const TextLine& caption, ButtonLook look);

} // namespace forms::drawn
