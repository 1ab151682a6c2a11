#include "forms/description.h"

#include <climits>

namespace forms {
namespace {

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

const FontDescription& control_font(const ControlDescription& control) {
    return std::visit([](const auto& c) -> const FontDescription& { return c.font; }, control);
}

PixelRect pixel_bounds(const ControlDescription& control, double dpi) {
    const Bounds bounds = control_bounds(control);
    return {twips_to_pixels(bounds.left, dpi), twips_to_pixels(bounds.top, dpi),
            twips_to_pixels(bounds.width, dpi), twips_to_pixels(bounds.height, dpi)};
}

PixelSize client_pixel_size(const FormDescription& form, double dpi) {
    return {twips_to_pixels(form.client_width, dpi), twips_to_pixels(form.client_height, dpi)};
}

std::optional<std::size_t> first_focusable(const FormDescription& form) {
    std::optional<std::size_t> first;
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
