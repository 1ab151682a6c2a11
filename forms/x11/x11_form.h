// A form as a real X11 window whose controls the backend draws itself:
// built hidden from its description, shown centred, and driven by the event
// loop, which gives keys and mouse their default handling and reports clicks.
#pragma once

#include "forms/acknowledge_guard.h"
#include "forms/backend.h"
#include "forms/drawn/push_button_state.h"
#include "forms/text/line_layout.h"
#include "forms/x11/accessibility_bridge.h"
#include "forms/x11/canvas.h"
#include "forms/x11/clipboard.h"
#include "forms/x11/connection.h"
#include "forms/x11/font.h"
#include "forms/x11/window_properties.h"

#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace forms::x11 {

class X11Form final : public FormPeer, private AccessibilityBridge::Window {
  public:
    X11Form(const Connection& connection, const FormDescription& description,
            const ProgramIdentity& identity);
    X11Form(const X11Form&) = delete;
    X11Form& operator=(const X11Form&) = delete;
    ~X11Form() override;

    bool set_text(std::size_t control, Text text) override;
    bool get_text(std::size_t control, Text& text) override;
    bool set_visible(std::size_t control, bool visible) override;
    bool show() override;
    void run(EventSink& sink) override;

  private:
    struct Control {
        const ControlDescription* description;
        PixelRect bounds;
        Text text;
        bool visible;
        std::unique_ptr<Font> font; // opened when first painted
        std::optional<std::vector<drawn::TextLine>> lines;
        PushButtonState button;
    };

    static std::vector<Control> build_controls(const FormDescription& description, double dpi);
    std::size_t index_of(const Control& control) const;
    const Font& font_of(Control& control);
    const std::vector<drawn::TextLine>& lines_of(Control& control);
    // Redraws the picture and puts it on screen.
    void paint();
    // Puts the picture on screen, and the window's colour around it.
    void present();
    // Redraws the off-screen picture from the controls' state.
    void render();
    void paint_control(Control& control, std::size_t index);

    // Each returns false when the window has been closed.
    bool handle(XEvent& event, EventSink& sink);
    void on_map(const XMapEvent& map);
    void on_property(const XPropertyEvent& property);
    void centre_frame();
    void on_focus_out();
    void on_key_press(XKeyEvent& key, EventSink& sink);
    void on_key_release(XKeyEvent& key, EventSink& sink);
    void on_button_press(const XButtonEvent& button);
    void on_pointer_motion(const XMotionEvent& motion);
    void on_button_release(const XButtonEvent& button, EventSink& sink);
    bool is_auto_repeat(const XKeyEvent& release);
    void fire_default_button(EventSink& sink);
    void click(std::size_t control, EventSink& sink);
    // Ctrl+C: puts the whole message on the clipboard.
    void copy_to_clipboard(::Time time);
    std::optional<std::size_t> button_at(int x, int y) const;

    // The accessibility bus (x11_form_accessibility.cpp): joined after the
    // first paint, and waited on together with the X connection.
    void next_event(XEvent& event, EventSink& sink);
    void join_accessibility_bus();
    accessibility::Tree accessible_tree() const override;
    void request_action(std::size_t control) override;
    void client_origin(int& x, int& y) const override;

    const Connection& connection_;
    const FormDescription& description_;
    std::string_view program_name_; // the application's name to screen readers
    // Logical pixels per inch that every size and font of this window follows.
    double dpi_;
    WindowPlacement placement_;
    std::vector<Control> controls_;
    std::optional<std::size_t> focused_;
    std::optional<std::size_t> default_button_;
    std::optional<std::size_t> cancel_button_;
    std::optional<std::size_t> pointer_target_;
    ::Window window_ = 0;
    std::unique_ptr<Canvas> canvas_;
    std::unique_ptr<ClipboardOwner> clipboard_; // made on the first copy
    bool shown_ = false;
    bool mapped_once_ = false;
    bool frame_centred_ = false;
    // The window's size now, which a window manager may have changed.
    int window_width_ = 0;
    int window_height_ = 0;
    AcknowledgeGuard guard_;
    // The keys held down, as far as this window knows: a press of a key
    // already down is the key repeating, never a new press.
    std::bitset<256> keys_down_;
    std::unique_ptr<AccessibilityBridge> accessibility_;
    bool accessibility_tried_ = false;
    std::optional<std::size_t> requested_action_;
};

} // namespace forms::x11
