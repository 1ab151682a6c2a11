// The window's default handling of what the user does: keys and the mouse
// change the buttons' state and report clicks; the close request and the
// window's destruction end the event loop. A key or click counts only once
// the window has been on screen for a moment (AcknowledgeGuard).
#include "forms/x11/x11_form.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <variant>

namespace forms::x11 {
namespace {

bool is_button(const ControlDescription& control) {
    return std::holds_alternative<ButtonDescription>(control);
}

} // namespace

bool X11Form::handle(XEvent& event, EventSink& sink) {
    if (clipboard_ && clipboard_->handle(event))
        return true;
    switch (event.type) {
    case Expose:
        if (event.xexpose.count == 0)
            present();
        break;
    case ConfigureNotify:
        if (event.xconfigure.window == window_) {
            window_width_ = event.xconfigure.width;
            window_height_ = event.xconfigure.height;
        }
        break;
    case KeyPress:
        on_key_press(event.xkey, sink);
        break;
    case KeyRelease:
        on_key_release(event.xkey, sink);
        break;
    case ButtonPress:
        on_button_press(event.xbutton);
        break;
    case MotionNotify:
        on_pointer_motion(event.xmotion);
        break;
    case ButtonRelease:
        on_button_release(event.xbutton, sink);
        break;
    case MapNotify:
        on_map(event.xmap);
        break;
    case PropertyNotify:
        on_property(event.xproperty);
        break;
    case FocusOut:
        on_focus_out();
        break;
    case KeymapNotify:
        // Sent after every FocusIn: the keys that are down right now, some of
        // them pressed in another window. The server sends the vector
        // without its first byte (key codes 0 to 7 never exist), which Xlib
        // leaves unset, so reading starts at key code 8.
        keys_down_.reset();
        for (std::size_t code = 8; code < keys_down_.size(); ++code) {
            if ((event.xkeymap.key_vector[code / 8] >> (code % 8)) & 1)
                keys_down_.set(code);
        }
        break;
    case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        break;
    case ClientMessage:
        // The window manager's close box, system menu or close key.
        if (event.xclient.message_type == connection_.atoms()[AtomName::WmProtocols] &&
            static_cast<::Atom>(event.xclient.data.l[0]) ==
                connection_.atoms()[AtomName::WmDeleteWindow])
            return false;
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == window_)
            connection_.fail("the window was destroyed by another program");
        break;
    default:
        break;
    }
    return true;
}

// The window appears: ask the server for the time by touching a property;
// its PropertyNotify carries the server's time stamp, the clock that input
// events are stamped with.
void X11Form::on_map(const XMapEvent& map) {
    if (map.window != window_ || mapped_once_)
        return;
    mapped_once_ = true;
    XChangeProperty(connection_.display(), window_, connection_.atoms()[AtomName::ShownTime],
                    XA_INTEGER, 32, PropModeAppend, nullptr, 0);
}

void X11Form::on_property(const XPropertyEvent& property) {
    if (property.window != window_)
        return;
    if (property.atom == connection_.atoms()[AtomName::ShownTime])
        guard_.window_shown(static_cast<EventTime>(property.time));
    else if (property.atom == connection_.atoms()[AtomName::NetFrameExtents])
        centre_frame();
}

// A window centred on the screen is centred with its frame. The window was
// placed for its own size; once the window manager tells the size of the
// frame it put around it, the frame's top-left corner (where a window of
// north-west gravity is placed) moves by half of it.
void X11Form::centre_frame() {
    if (frame_centred_ || description_.start_position != StartPosition::CenterScreen)
        return;
    frame_centred_ = true;
    ::Display* display = connection_.display();
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window_, connection_.atoms()[AtomName::NetFrameExtents], 0, 4,
                           False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success ||
        !data)
        return;
    long extents[4] = {};
    if (format == 32 && count == 4) {
        for (int i = 0; i < 4; ++i)
            extents[i] = reinterpret_cast<const long*>(data)[i]; // left, right, top, bottom
    }
    XFree(data);
    const int across = static_cast<int>(extents[0] + extents[1]);
    const int down = static_cast<int>(extents[2] + extents[3]);
    if (across == 0 && down == 0)
        return;
    XMoveWindow(display, window_, placement_.x - across / 2, placement_.y - down / 2);
}

void X11Form::on_focus_out() {
    for (Control& control : controls_)
        control.button.focus_lost();
    paint();
}

void X11Form::on_key_press(XKeyEvent& key, EventSink& sink) {
    const bool repeated = keys_down_.test(key.keycode);
    keys_down_.set(key.keycode);
    // A held key repeating, or a key typed before the window could be seen.
    if (repeated || !guard_.accepts(static_cast<EventTime>(key.time)))
        return;
    const KeySym symbol = XLookupKeysym(&key, 0);
    if (symbol == XK_Return || symbol == XK_KP_Enter) {
        if (default_button_)
            fire_default_button(sink);
    } else if (symbol == XK_c && (key.state & ControlMask)) {
        copy_to_clipboard(key.time);
    } else if (symbol == XK_Escape) {
        if (cancel_button_)
            click(*cancel_button_, sink);
    } else if (symbol == XK_space && focused_ && is_button(*controls_[*focused_].description)) {
        controls_[*focused_].button.key_pressed();
        paint();
    }
}

void X11Form::on_key_release(XKeyEvent& key, EventSink& sink) {
    if (is_auto_repeat(key))
        return;
    keys_down_.reset(key.keycode);
    if (XLookupKeysym(&key, 0) != XK_space || !focused_)
        return;
    const bool clicked = controls_[*focused_].button.key_released();
    paint();
    if (clicked)
        click(*focused_, sink);
}

// With detectable auto-repeat (XKB) a held key sends presses only, and every
// release is real. Without it, a held key repeats as a release and a press
// with the same time stamp, sent together; the release is not the user
// letting go. The press may not have been read yet, so one round trip makes
// sure it is here before we look.
bool X11Form::is_auto_repeat(const XKeyEvent& release) {
    if (connection_.detectable_auto_repeat())
        return false;
    ::Display* display = connection_.display();
    if (XEventsQueued(display, QueuedAfterReading) == 0)
        XSync(display, False);
    if (XEventsQueued(display, QueuedAlready) == 0)
        return false;
    XEvent next;
    XPeekEvent(display, &next);
    return next.type == KeyPress && next.xkey.keycode == release.keycode &&
           next.xkey.time == release.time;
}

void X11Form::on_button_press(const XButtonEvent& press) {
    if (press.button != Button1 || pointer_target_ ||
        !guard_.accepts(static_cast<EventTime>(press.time)))
        return;
    pointer_target_ = button_at(press.x, press.y);
    if (!pointer_target_)
        return;
    controls_[*pointer_target_].button.pointer_pressed();
    paint();
}

void X11Form::on_pointer_motion(const XMotionEvent& motion) {
    if (!pointer_target_)
        return;
    Control& control = controls_[*pointer_target_];
    const bool was_pressed = control.button.pressed();
    control.button.pointer_moved(control.bounds.contains(motion.x, motion.y));
    if (control.button.pressed() != was_pressed)
        paint();
}

void X11Form::on_button_release(const XButtonEvent& release, EventSink& sink) {
    if (release.button != Button1 || !pointer_target_)
        return;
    const std::size_t target = *pointer_target_;
    pointer_target_.reset();
    Control& control = controls_[target];
    const bool clicked =
        control.button.pointer_released(control.bounds.contains(release.x, release.y));
    paint();
    if (clicked)
        click(target, sink);
}

// The default button shows pressed while it fires; if the handler leaves the
// program running, it looks as it did before.
void X11Form::fire_default_button(EventSink& sink) {
    PushButtonState& button = controls_[*default_button_].button;
    button.shortcut_pressed();
    paint();
    XFlush(connection_.display());
    sink.fire(*default_button_, Event::Click);
    button.shortcut_done();
    paint();
}

void X11Form::click(std::size_t control, EventSink& sink) {
    sink.fire(control, Event::Click);
    // The handler may have left the program running: show the button up.
    paint();
}

std::optional<std::size_t> X11Form::button_at(int x, int y) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control& control = controls_[i];
        if (control.visible && is_button(*control.description) && control.bounds.contains(x, y))
            return i;
    }
    return std::nullopt;
}

} // namespace forms::x11
