// Painting of the two kinds of control. Painting only reads the control's
// state; input handling changes it elsewhere.
#pragma once

#include "forms/description.h"
#include "forms/drawn/surface.h"
#include "forms/pixel_rect.h"
#include "forms/text/line_layout.h"

#include <string_view>
#include <vector>

namespace forms::drawn {

// The area inside a label's border where its text goes.
PixelRect label_text_area(const LabelDescription& label, const PixelRect& bounds);

// Lays the text out in the lines that can be seen in the label's text area.
std::vector<LaidOutLine> layout_label_text(std::string_view text, const PixelRect& text_area,
                                           const FontMetrics& font);

void paint_label(Surface& surface, const LabelDescription& label, const PixelRect& bounds,
                 const std::vector<LaidOutLine>& lines);

struct ButtonLook {
    bool pressed;
    bool focused;
};

void paint_button(Surface& surface, const ButtonDescription& button, const PixelRect& bounds,
                  const LaidOutLine& caption, ButtonLook look);

} // namespace forms::drawn
