// The self-drawn controls show plain Unicode text: a font that asks for more
// is refused rather than shown other than described.
#include "forms/drawn/control_painter.h"
#include "ui/main_form.h"

#include <gtest/gtest.h>

namespace {

using forms::FontDescription;

TEST(DrawableFont, TheMainFormsFontsAreDrawn) {
    for (std::size_t i = 0; i < MainForm::description.controls.size(); ++i)
        EXPECT_TRUE(forms::drawn::can_draw(forms::control_font(MainForm::description, i))) << i;
}

TEST(DrawableFont, LinesAndSymbolSetsAreNot) {
    const FontDescription plain{.face = "Arial", .size = 195, .weight = 700, .italic = true};
    EXPECT_TRUE(forms::drawn::can_draw(plain));
    FontDescription underlined = plain;
    underlined.underline = true;
    FontDescription struck = plain;
    struck.strikeout = true;
    FontDescription symbols = plain;
    symbols.charset = 2;
    for (const FontDescription& font : {underlined, struck, symbols})
        EXPECT_FALSE(forms::drawn::can_draw(font));
}

} // namespace
