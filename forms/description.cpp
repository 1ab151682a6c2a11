/*
 * Answers what a backend needs while building a window from a FormDescription: each control's
 * name, bounds and font, pixel positions and sizes, where the window starts, and which buttons
 * take the focus, Enter and Escape. Every function only reads the description and works by index
 * into form.controls, so an index one returns can be passed to the others.
 */
#include "forms/description.h"

#include <climits>

namespace forms {
namespace {

// Returns the first button, in control order, whose flag named by `role` is set; if several have
// it set, later ones are never chosen.
std::optional<std::size_t> find_button(const FormDescription& form, bool ButtonDescription::*role) {
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const auto* button = std::get_if<ButtonDescription>(&form.controls[i]);
        if (button && button->*role)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::string_view control_name(const ControlDescription& control) {
    return std::visit([](const auto& c) { return c.name; }, control);
}

Bounds control_bounds(const ControlDescription& control) {
    return std::visit([](const auto& c) { return c.bounds; }, control);
}

const FontDescription& control_font(const FormDescription& form, std::size_t index) {
    const FontDescription& own = std::visit(
        [](const auto& c) -> const FontDescription& { return c.font; }, form.controls[index]);
    // An empty face marks a control that inherits; the reference then points into the form, so it
    // lives only as long as the form does.
    return own.face.empty() ? form.font : own;
}

int scaled_to_pixels(int value, ScaleMode scale, double dpi) {
    // Twip is the only scale, so every stored value goes straight to twips_to_pixels.
    switch (scale) {
    case ScaleMode::Twip:
        break;
    }
    return twips_to_pixels(value, dpi);
}

PixelRect pixel_bounds(const FormDescription& form, std::size_t index, double dpi) {
    const Bounds bounds = control_bounds(form.controls[index]);
    const auto px = [&](int value) { return scaled_to_pixels(value, form.scale, dpi); };
    return {px(bounds.left), px(bounds.top), px(bounds.width), px(bounds.height)};
}

PixelSize client_pixel_size(const FormDescription& form, double dpi) {
    return {scaled_to_pixels(form.client_width, form.scale, dpi),
            scaled_to_pixels(form.client_height, form.scale, dpi)};
}

PixelRect start_placement(const FormDescription& form, PixelSize size, const PixelRect& work_area) {
    switch (form.start_position) {
    case StartPosition::Manual:
        // A description stores no position, so Manual puts the window's top-left at the work
        // area's top-left.
        return {work_area.x, work_area.y, size.width, size.height};
    case StartPosition::CenterScreen:
        break;
    }
    // Centres by halving the spare room: a work area at x 0 and 1920 wide with an 800-wide window
    // gives x 560; when the window is larger, the spare room is negative and it starts left of or
    // above the area.
    return {work_area.x + (work_area.width - size.width) / 2,
            work_area.y + (work_area.height - size.height) / 2, size.width, size.height};
}

std::optional<std::size_t> first_focusable(const FormDescription& form) {
    std::optional<std::size_t> first;
    // Strict < keeps the earliest of equal tab indices; with no buttons the result stays empty.
    int lowest = INT_MAX;
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const auto* button = std::get_if<ButtonDescription>(&form.controls[i]);
        if (button && button->tab_index < lowest) {
            lowest = button->tab_index;
            first = i;
        }
    }
    return first;
}

std::optional<std::size_t> default_button(const FormDescription& form) {
    return find_button(form, &ButtonDescription::is_default);
}

std::optional<std::size_t> cancel_button(const FormDescription& form) {
    return find_button(form, &ButtonDescription::is_cancel);
}

} // namespace forms
