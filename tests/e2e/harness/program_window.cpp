/*
 * Starts a program on the test display, finds its top-level window through _NET_WM_PID, waits for
 * it to be viewable, and then gives the window's area, its settled image, and a wait before input
 * counts. Every failure throws std::runtime_error; failure() adds the program's exit status when
 * it has ended, and its stderr, so a failing test shows why.
 */
#include "program_window.h"

#include "limits.h"
#include "window_lookup.h"
#include "window_properties.h"
#include "xtest_input.h"

#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

std::runtime_error failure(ChildProcess& process, const std::string& what) {
    std::string message = what;
    // Once running() is false the process is reaped, and wait_for_exit then returns the stored
    // status without waiting.
    if (!process.running()) {
        message += " (the program ended";
        if (const auto status = process.wait_for_exit(exit_limit)) {
            std::ostringstream text;
            text << " with " << *status;
            message += text.str();
        }
        message += ")";
    }
    message += "; its stderr: \"" + process.stderr_text() + "\"";
    return std::runtime_error(message);
}

} // namespace

ProgramWindow::ProgramWindow(XConnection& x, const std::string& display_name,
                             const std::string& program, const std::vector<std::string>& args)
    : display_(x.get()), process_([&] {
          // Park the pointer in a corner so that no hover look shows and keys
          // go to the focus window.
          move_pointer(x.get(), 0, 0);
          return Launch{program, args, display_name};
      }()) {
    const auto found = wait_for_window([&] { return find_window_by_pid(display_, process_.pid()); },
                                       [&] { return process_.running(); }, start_limit);
    if (!found) {
        throw failure(
            process_,
            std::string("no window with _NET_WM_PID ").append(std::to_string(process_.pid())));
    }
    // The window is found but may not be mapped yet, so viewability gets a wait of its own.
    window_ = *found;
    if (!wait_until_viewable(display_, window_, start_limit)) {
        throw failure(process_, "the window was never mapped");
    }
}

Rect ProgramWindow::area() const {
    const auto area = area_on_root(display_, window_);
    if (!area) {
        throw std::runtime_error("the window is gone");
    }
    return *area;
}

Image ProgramWindow::image() const {
    // is_dark() is the ink test, so a window still blank after being mapped does not count as
    // settled.
    auto image = grab_steady(display_, window_, is_dark(), paint_limit);
    if (!image) {
        throw std::runtime_error("the window's pixels never settled on a painted picture");
    }
    return *image;
}

void wait_until_input_counts(Display* display, std::span<const Window> windows) {
    for (const Window window : windows) {
        // Each window gets its own start_limit, counted from when its turn begins.
        const auto deadline = std::chrono::steady_clock::now() + start_limit;
        while (!read_property(display, window, "_BREVON_SHOWN_TIME")) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw std::runtime_error("the program never marked its window as shown");
            std::this_thread::sleep_for(poll_interval);
        }
    }
    // Each mark was made before it was seen here, so counting from now is
    // never early.
    std::this_thread::sleep_for(acknowledge_delay + acknowledge_margin);
}

void ProgramWindow::wait_until_input_counts() const {
    // Called for its wait and its throw; the image itself is dropped. This makes sure the window
    // is painted before the delay starts.
    image();
    e2e::wait_until_input_counts(display_, std::span<const Window>(&window_, 1));
}

} // namespace e2e
