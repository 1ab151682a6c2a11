// What every backend reads from a description the same way: sizes in pixels
// at a density, the control that takes the focus first, and the buttons
// that Enter and Escape click.
#include "forms/description.h"
#include "ui/main_form.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using namespace forms;

// Checks the layout values derived from a form description: pixel sizes and bounds at a given dpi,
// the first focusable control, the default and cancel buttons, each control's font, and the
// starting placement within a work area. Besides MainForm's description, small forms are built by
// copying it and swapping in control lists made with local button and label helpers. From the
// expected values, pixels follow the 96-dpi ones scaled by dpi/96 with halves rounded up. For
// example, at 144 dpi the button's width is 153 × 1.5 = 229.5, which gives 230.
TEST(Description, GivesTheWindowsPixelSizesAtEachDensity) {
    const FormDescription& form = MainForm::description;
    EXPECT_EQ(client_pixel_size(form, 96), (PixelSize{361, 94}));
    EXPECT_EQ(client_pixel_size(form, 120), (PixelSize{451, 118}));
    EXPECT_EQ(client_pixel_size(form, 144), (PixelSize{542, 141}));
    EXPECT_EQ(client_pixel_size(form, 192), (PixelSize{722, 188}));
    EXPECT_EQ(pixel_bounds(form, 0, 96), (PixelRect{8, 0, 345, 41}));
    EXPECT_EQ(pixel_bounds(form, 1, 96), (PixelRect{104, 48, 153, 41}));
    EXPECT_EQ(pixel_bounds(form, 1, 192), (PixelRect{208, 96, 306, 82}));
    EXPECT_EQ(pixel_bounds(form, 1, 144), (PixelRect{156, 72, 230, 62}));
}

// The button is index 1; 700 and 195 are compared as stored, whatever unit they use.
TEST(Description, FindsTheMainFormsFocusDefaultAndCancel) {
    const FormDescription& form = MainForm::description;
    EXPECT_EQ(first_focusable(form), 1u);
    EXPECT_EQ(default_button(form), 1u);
    EXPECT_EQ(cancel_button(form), std::nullopt);
    EXPECT_EQ(control_font(form, 1).weight, 700);
    EXPECT_EQ(control_font(form, 0).size, 195);
}

constexpr FontDescription font{.face = "Arial", .size = 195, .weight = 400};

// The caption repeats the name, and every button shares the same bounds and font.
constexpr ButtonDescription button(std::string_view name, int tab_index, bool is_default,
                                   bool is_cancel) {
    return {.name = name,
            .bounds = {0, 0, 15, 15},
            .caption = name,
            .is_default = is_default,
            .is_cancel = is_cancel,
            .font = font,
            .tab_index = tab_index};
}

constexpr LabelDescription label{.name = "lbl",
                                 .bounds = {0, 0, 15, 15},
                                 .back_color = Color::rgb(0xFFFFFF),
                                 .border = BorderStyle::None,
                                 .alignment = Alignment::Left,
                                 .font = font,
                                 .visible = true,
                                 .text = "",
                                 .tab_index = 0};

// Only controls changes. The span refers to the caller's array, which must outlive the returned
// form.
FormDescription form_of(std::span<const ControlDescription> controls) {
    FormDescription form = MainForm::description;
    form.controls = controls;
    return form;
}

// The label has tab index 0 but is not focusable, so focus goes to the button with the lowest tab
// index, "cancel" at 2. Default and cancel follow the flags.
TEST(Description, FocusGoesToTheLowestTabIndexAmongButtons) {
    const std::array<ControlDescription, 4> controls{label, button("late", 5, false, false),
                                                     button("cancel", 2, false, true),
                                                     button("ok", 3, true, false)};
    const FormDescription form = form_of(controls);
    EXPECT_EQ(first_focusable(form), 2u);
    EXPECT_EQ(default_button(form), 3u);
    EXPECT_EQ(cancel_button(form), 2u);
}

TEST(Description, HasNoFocusDefaultOrCancelWithoutButtons) {
    const std::array<ControlDescription, 1> controls{label};
    const FormDescription form = form_of(controls);
    EXPECT_EQ(first_focusable(form), std::nullopt);
    EXPECT_EQ(default_button(form), std::nullopt);
    EXPECT_EQ(cancel_button(form), std::nullopt);
}

// An empty font falls back to the form's face; a control with a face of its own keeps it.
TEST(Description, AControlWithoutAFaceUsesTheFormsFont) {
    ButtonDescription plain = button("plain", 0, false, false);
    plain.font = {};
    const std::array<ControlDescription, 2> controls{plain, button("own", 1, false, false)};
    FormDescription form = form_of(controls);
    form.font = {.face = "Form Face", .size = 300, .weight = 700};
    EXPECT_EQ(control_font(form, 0).face, "Form Face");
    EXPECT_EQ(control_font(form, 1).face, "Arial");
}

TEST(Description, StartsCentredInTheWorkAreaOrAtItsCorner) {
    FormDescription form = MainForm::description;
    const PixelRect work_area{100, 20, 1000, 700};
    // Centring rounds halves down: x = 100 + (1000 − 361) / 2 = 419.5, giving 419, and y = 20 +
    // 303 = 323. In a 1024-wide area, 328.5 gives 328.
    EXPECT_EQ(start_placement(form, {361, 94}, work_area), (PixelRect{419, 323, 361, 94}));
    EXPECT_EQ(start_placement(form, {367, 123}, {0, 0, 1024, 768}),
              (PixelRect{328, 322, 367, 123}));
    // With Manual placement the window starts at the work area's top-left corner.
    form.start_position = StartPosition::Manual;
    EXPECT_EQ(start_placement(form, {361, 94}, work_area), (PixelRect{100, 20, 361, 94}));
}

} // namespace
