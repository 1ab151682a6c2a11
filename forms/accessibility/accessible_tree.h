// What a screen reader is told about a form: a small tree of accessible
// objects built from the form's description and the controls' current
// state. The application is the root, the window its one child, and the
// window's children are its controls that are shown. Pure data, so the
// mapping is tested without a display or a bus.
#pragma once

#include "forms/description.h"
#include "forms/text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms::accessibility {

enum class Role : std::uint32_t { Application, Alert, Label, PushButton };

// States as bits, so a set is one word.
enum class State : std::uint32_t {
    Active = 1u << 0,
    Enabled = 1u << 1,
    Sensitive = 1u << 2,
    Showing = 1u << 3,
    Visible = 1u << 4,
    Focusable = 1u << 5,
    Focused = 1u << 6,
    IsDefault = 1u << 7,
    MultiLine = 1u << 8,
    ReadOnly = 1u << 9,
};

using States = std::uint32_t;

constexpr States operator|(State a, State b) {
    return static_cast<States>(a) | static_cast<States>(b);
}
constexpr States operator|(States a, State b) {
    return a | static_cast<States>(b);
}
constexpr States operator|(State a, States b) {
    return static_cast<States>(a) | b;
}
constexpr States& operator|=(States& a, State b) {
    return a |= static_cast<States>(b);
}
constexpr bool has(States states, State state) {
    return (states & static_cast<States>(state)) != 0;
}

// A rectangle in pixels relative to the window's client area.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Node {
    std::string id; // a name made of letters and digits: the control's name
    Role role = Role::Application;
    std::string name; // valid UTF-8
    States states = 0;
    std::optional<std::size_t> parent;
    PixelBox bounds;
    // The text a Text interface gives, valid UTF-8; only labels have one.
    std::optional<std::string> text;
    // The one action, named as screen readers expect ("click"); empty for none.
    std::string_view action;
    // The control in the description that this node stands for.
    std::optional<std::size_t> control;
};

// What the backend knows of a control at the moment.
struct ControlView {
    Text text;
    bool visible = false;
};

struct FormView {
    std::span<const ControlView> controls; // one per control in the description
    std::optional<std::size_t> focused;    // the control with the keyboard focus
    bool shown = false;
    double dpi = default_dpi;
};

struct Tree {
    std::vector<Node> nodes; // nodes[0] is the application
    std::vector<std::size_t> children(std::size_t node) const;
};

inline constexpr std::string_view click_action = "click";

// The whole tree for one form of the application `application_name`.
Tree build_tree(std::string_view application_name, const FormDescription& form,
                const FormView& view);

// The text with each invalid UTF-8 sequence replaced by U+FFFD, as it is
// drawn; a D-Bus string must be valid UTF-8.
std::string readable_text(std::string_view bytes);

} // namespace forms::accessibility
