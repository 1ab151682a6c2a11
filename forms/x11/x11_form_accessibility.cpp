// The window on the desktop's accessibility bus: joined once the window
// has been painted, so that the first paint waits for nothing, and served
// from the same loop that handles the X events.
#include "forms/x11/x11_form.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <utility>

namespace forms::x11 {

// `event` holds the event handled last, so the first paint is seen here:
// the first Expose that completes a series is the one that puts the
// picture on screen.
void X11Form::next_event(XEvent& event, EventSink& sink) {
    if (!accessibility_tried_ && event.type == Expose && event.xexpose.count == 0) {
        accessibility_tried_ = true;
        join_accessibility_bus();
    }
    ::Display* display = connection_.display();
    while (accessibility_ && XPending(display) == 0) {
        std::array<pollfd, 8> fds{};
        fds[0] = {ConnectionNumber(display), POLLIN, 0};
        const int count =
            1 + accessibility_->watches(fds.data() + 1, static_cast<int>(fds.size()) - 1);
        if (poll(fds.data(), static_cast<nfds_t>(count), -1) < 0 && errno != EINTR) {
            accessibility_.reset();
            break;
        }
        // A bus that goes away leaves a plain window.
        if (!accessibility_->dispatch(fds.data() + 1, count - 1))
            accessibility_.reset();
        // A screen reader's action is the user's own click on the control.
        if (const std::optional<std::size_t> control = std::exchange(requested_action_, {}))
            click(*control, sink);
    }
    XNextEvent(display, &event);
}

void X11Form::join_accessibility_bus() {
    // The picture goes to the server before the bridge is even looked for.
    XFlush(connection_.display());
    accessibility_ = AccessibilityBridge::join(connection_, *this);
}

accessibility::Tree X11Form::accessible_tree() const {
    std::vector<accessibility::ControlView> views;
    views.reserve(controls_.size());
    for (const Control& control : controls_)
        views.push_back({control.text, control.visible});
    return accessibility::build_tree(program_name_, description_, {views, focused_, shown_, dpi_});
}

void X11Form::request_action(std::size_t control) {
    requested_action_ = control;
}

void X11Form::client_origin(int& x, int& y) const {
    ::Window child = 0;
    if (!XTranslateCoordinates(connection_.display(), window_, connection_.root(), 0, 0, &x, &y,
                               &child))
        x = y = 0;
}

} // namespace forms::x11
