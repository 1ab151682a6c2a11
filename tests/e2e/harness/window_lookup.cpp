/*
 * Finds a program's top-level window by _NET_WM_PID or WM_CLASS, waits for it to appear or become
 * viewable, and reads its position and ancestry. Each server query runs under an ErrorTrap, so a
 * window that vanishes between calls gives an empty result instead of an X error. The pid search
 * looks at the root's children first, then two levels below them, where a window manager's frames
 * put a client. wait_for_window and wait_until_viewable poll with poll_interval sleeps until a
 * steady_clock deadline.
 */
#include "window_lookup.h"

#include "limits.h"
#include "window_properties.h"
#include "x_connection.h"

#include <thread>

namespace e2e {

namespace {

// A vanished or childless window makes the list come back empty.
std::vector<Window> children_of(Display* display, Window parent) {
    ErrorTrap trap(display);
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, parent, &root, &up, &children, &count) != 0 && children) {
        result.assign(children, children + count);
        XFree(children);
    }
    trap.caught();
    return result;
}

} // namespace

std::vector<Window> root_children(Display* display) {
    return children_of(display, DefaultRootWindow(display));
}

bool has_pid(Display* display, Window window, pid_t pid) {
    const auto pids = cardinal_property(display, window, "_NET_WM_PID");
    // Exactly one value is required; a missing or multi-valued property never matches.
    return pids.size() == 1 && static_cast<pid_t>(pids[0]) == pid;
}

// Every direct child of the root is checked before any nested window, so an unmanaged match wins
// over one inside a frame.
std::optional<Window> find_window_by_pid(Display* display, pid_t pid) {
    const std::vector<Window> top = root_children(display);
    for (const Window window : top) {
        if (has_pid(display, window, pid)) {
            return window;
        }
    }
    // Under a window manager the window sits inside its frame (or a frame
    // inside a frame).
    for (const Window frame : top) {
        // Each frame and each inner window costs another XQueryTree round trip.
        for (const Window inner : children_of(display, frame)) {
            if (has_pid(display, inner, pid))
                return inner;
            for (const Window innermost : children_of(display, inner)) {
                if (has_pid(display, innermost, pid))
                    return innermost;
            }
        }
    }
    return std::nullopt;
}

std::optional<Window> find_window_by_class(Display* display, const std::string& name) {
    for (const Window window : root_children(display)) {
        const auto names = wm_class(display, window);
        // Unlike the pid search, only direct children of the root are examined, and only the
        // instance part of WM_CLASS is compared.
        if (names && names->instance == name) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<Window> wait_for_window(const std::function<std::optional<Window>()>& find,
                                      const std::function<bool()>& keep_waiting,
                                      std::chrono::milliseconds limit) {
    // find runs before any deadline check, so a zero limit still tries once. keep_waiting is
    // consulted only after a miss, so a window found just as the program ends is still returned.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (auto window = find()) {
            return window;
        }
        if (!keep_waiting() || std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

bool wait_until_viewable(Display* display, Window window, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        ErrorTrap trap(display);
        XWindowAttributes attributes{};
        // An unknown window or a trapped error returns false at once rather than waiting out the
        // limit.
        const bool known = XGetWindowAttributes(display, window, &attributes) != 0;
        if (trap.caught() || !known) {
            return false;
        }
        // IsViewable needs the window and all its ancestors mapped, so a client inside an unmapped
        // frame keeps the loop going.
        if (attributes.map_state == IsViewable) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

std::optional<Rect> area_on_root(Display* display, Window window) {
    ErrorTrap trap(display);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    // The x and y here are relative to the parent and go unused; width and height exclude the
    // border.
    if (XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) == 0) {
        return std::nullopt;
    }
    Window child = 0;
    int root_x = 0;
    int root_y = 0;
    // Translating the window's origin gives its inner top-left on the root; e.g. a client at
    // (5,20) inside a frame at (100,50) yields (105,70).
    XTranslateCoordinates(display, window, root, 0, 0, &root_x, &root_y, &child);
    if (trap.caught()) {
        return std::nullopt;
    }
    return Rect{root_x, root_y, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<Window> parent_of(Display* display, Window window) {
    ErrorTrap trap(display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    const bool ok = XQueryTree(display, window, &root, &parent, &children, &count) != 0;
    // The child list is freed even though only the parent is wanted.
    if (children != nullptr) {
        XFree(children);
    }
    if (!ok || trap.caught()) {
        return std::nullopt;
    }
    return parent;
}

bool is_within(Display* display, Window window, Window ancestor) {
    const Window root = DefaultRootWindow(display);
    // The loop stops at the root, or at 0 when a parent cannot be read. So is_within(display, w,
    // root) is false, and a vanished window ends the walk.
    while (window != 0 && window != root) {
        if (window == ancestor) {
            return true;
        }
        window = parent_of(display, window).value_or(0);
    }
    return false;
}

} // namespace e2e
