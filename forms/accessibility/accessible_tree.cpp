/*
 * Builds the accessible tree from a form's description and the current view of its controls. Node
 * 0 is the application and node 1 the window. Each visible control becomes a child of node 1, in
 * description order. A helper for each control kind sets the role, states and pixel bounds, and
 * for buttons the click action. Names and texts pass through readable_text, so what goes out on
 * the bus is valid UTF-8.
 */
#include "forms/accessibility/accessible_tree.h"

#include "forms/text/utf8.h"

#include <variant>

namespace forms::accessibility {
namespace {

PixelBox to_pixels(const Bounds& bounds, double dpi) {
    return {twips_to_pixels(bounds.left, dpi), twips_to_pixels(bounds.top, dpi),
            twips_to_pixels(bounds.width, dpi), twips_to_pixels(bounds.height, dpi)};
}

Node make_node(std::string_view id, Role role, std::string name) {
    Node node;
    node.id = std::string(id);
    node.role = role;
    node.name = std::move(name);
    return node;
}

constexpr States on_screen = State::Showing | State::Visible;

Node window_node(const FormDescription& form, const FormView& view) {
    // The window's name is the form's caption, and its box is the client area from the origin, in
    // pixels at the view's dpi.
    Node node = make_node(form.name, Role::Alert, readable_text(form.caption));
    node.parent = 0;
    node.bounds = {0, 0, twips_to_pixels(form.client_width, view.dpi),
                   twips_to_pixels(form.client_height, view.dpi)};
    // The window is the active one from the moment it is shown: it is the
    // program's only window and it appears to be acknowledged.
    node.states = State::Enabled | State::Sensitive;
    // Until the view is shown, the window is enabled but neither active nor showing.
    if (view.shown)
        node.states |= State::Active | on_screen;
    return node;
}

Node label_node(const LabelDescription& label, const ControlView& control, const FormView& view) {
    // The text comes from the view, not the description, so it follows the label's current text.
    // It serves as both the name and the Text content.
    std::string text = readable_text(control.text.view());
    Node node = make_node(label.name, Role::Label, text);
    node.text = std::move(text);
    node.states = State::Enabled | State::MultiLine | State::ReadOnly;
    if (view.shown)
        node.states |= on_screen;
    node.bounds = to_pixels(label.bounds, view.dpi);
    return node;
}

Node button_node(const ButtonDescription& button, bool focused, const FormView& view) {
    Node node = make_node(button.name, Role::PushButton, readable_text(button.caption));
    node.states = State::Enabled | State::Sensitive | State::Focusable;
    if (view.shown)
        node.states |= on_screen;
    // True only when view.focused holds this control's index.
    if (focused)
        node.states |= State::Focused;
    if (button.is_default)
        node.states |= State::IsDefault;
    node.bounds = to_pixels(button.bounds, view.dpi);
    node.action = click_action;
    return node;
}

} // namespace

// Scans every node, since parent links are the only structure kept. The root has no parent, so it
// is never anyone's child.
std::vector<std::size_t> Tree::children(std::size_t node) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent == node)
            found.push_back(i);
    }
    return found;
}

Tree build_tree(std::string_view application_name, const FormDescription& form,
                const FormView& view) {
    Tree tree;
    tree.nodes.push_back(make_node("root", Role::Application, std::string(application_name)));
    tree.nodes.push_back(window_node(form, view));
    constexpr std::size_t window = 1;
    // Stops at the shorter of the description and the view, so a shorter view leaves the last
    // controls out.
    for (std::size_t i = 0; i < form.controls.size() && i < view.controls.size(); ++i) {
        const ControlView& control = view.controls[i];
        // A hidden control is not there for anyone: a hidden label says nothing.
        if (!control.visible)
            continue;
        // Every variant alternative other than LabelDescription is built as a button.
        Node node = std::visit(
            [&](const auto& description) {
                using Kind = std::decay_t<decltype(description)>;
                if constexpr (std::is_same_v<Kind, LabelDescription>)
                    return label_node(description, control, view);
                else
                    return button_node(description, view.focused == i, view);
            },
            form.controls[i]);
        node.parent = window;
        // Keeps the description index, which differs from the node index: control 0 becomes node
        // 2, and hidden controls shift the rest.
        node.control = i;
        tree.nodes.push_back(std::move(node));
    }
    return tree;
}

std::string readable_text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        const char32_t c = decode_next(bytes, pos);
        // An invalid sequence, and NUL, which no D-Bus string may hold.
        const std::string_view sequence = bytes.substr(start, pos - start);
        // A U+FFFD decoded from bytes other than its own encoding EF BF BD marks an invalid
        // sequence. Such a sequence is replaced whole by one U+FFFD, and a NUL is replaced the
        // same way.
        if (c == 0 || (c == replacement_character && sequence != "\xEF\xBF\xBD"))
            text += "\xEF\xBF\xBD";
        else
            text.append(sequence);
    }
    return text;
}

} // namespace forms::accessibility
