// The stored description of a window and its controls: plain constant data
// from which a backend builds the real window. Every position and size is in
// twips, measured from the top-left corner of the window's client area.
#pragma once

#include "forms/color.h"
#include "forms/pixel_rect.h"
#include "forms/units.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace forms {

enum class BorderStyle { None, FixedSingle };
enum class Alignment { Left, Right, Center };
// Manual: where the stored position puts the window; a description stores
// none, so the top-left corner of the work area.
enum class StartPosition { Manual, CenterScreen };
// The unit of every stored position and size.
enum class ScaleMode { Twip };

// A control whose font has no face uses the form's font.
struct FontDescription {
    std::string_view face;
    Twips size;      // 9.75 pt is 195 twips
    int weight;      // 400 regular, 700 bold
    int charset = 0; // 0 is ANSI
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

struct Bounds {
    Twips left;
    Twips top;
    Twips width;
    Twips height;
};

struct LabelDescription {
    std::string_view name;
    Bounds bounds;
    Color back_color;
    BorderStyle border;
    Alignment alignment;
    FontDescription font;
    bool visible;
    std::string_view text;
    int tab_index;
};

struct ButtonDescription {
    std::string_view name;
    Bounds bounds;
    std::string_view caption;
    bool is_default; // Enter anywhere in the window clicks it
    bool is_cancel;  // Escape anywhere in the window clicks it
    FontDescription font;
    int tab_index;
};

using ControlDescription = std::variant<LabelDescription, ButtonDescription>;

struct FormDescription {
    std::string_view name;
    BorderStyle border;
    bool min_button;
    bool max_button;
    bool control_box; // system menu and close box
    std::string_view caption;
    ScaleMode scale;
    Twips client_width;
    Twips client_height;
    StartPosition start_position;
    std::span<const std::uint8_t> icon; // an icon file; empty for none
    FontDescription font;
    std::span<const ControlDescription> controls;
};

std::string_view control_name(const ControlDescription& control);
Bounds control_bounds(const ControlDescription& control);
// The font control `index` is drawn with: its own, or the form's.
const FontDescription& control_font(const FormDescription& form, std::size_t index);

// A stored position or size in device pixels at the given density.
int scaled_to_pixels(int value, ScaleMode scale, double dpi);
// Control `index`'s place in device pixels at the given density.
PixelRect pixel_bounds(const FormDescription& form, std::size_t index, double dpi);
struct PixelSize {
    int width;
    int height;
    friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};
PixelSize client_pixel_size(const FormDescription& form, double dpi);
// Where a window of `size` (its whole size, frame included where the backend
// draws the frame) starts, by the form's start position within `work_area`.
PixelRect start_placement(const FormDescription& form, PixelSize size, const PixelRect& work_area);

// The control that has the focus when the window appears: the first in tab
// order that can take it. Labels never do.
std::optional<std::size_t> first_focusable(const FormDescription& form);
// The button that Enter anywhere in the window clicks, and the one Escape
// clicks.
std::optional<std::size_t> default_button(const FormDescription& form);
std::optional<std::size_t> cancel_button(const FormDescription& form);

} // namespace forms
