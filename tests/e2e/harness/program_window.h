// One run of a windowed program on a test display: started with the given
// words, its top-level window found by process id, mapped and painted.
#pragma once

#include "child_process.h"
#include "image.h"
#include "rect.h"
#include "x_connection.h"

#include <span>
#include <string>
#include <vector>

namespace e2e {

// Waits until the program of each window has seen its window appear, and
// then for longer than the program ignores keys and clicks after that, so
// that the input a test gives next counts as a person's. The program marks
// the moment with the _BREVON_SHOWN_TIME property on its window (the
// server's time stamp of that change starts its count). Throws when a mark
// does not come within the start limit.
void wait_until_input_counts(Display* display, std::span<const Window> windows);

class ProgramWindow {
  public:
    // Starts `program` on the display of `x` and waits until its window is
    // viewable. Throws std::runtime_error, with whatever the program wrote
    // to stderr, when no window comes.
    ProgramWindow(XConnection& x, const std::string& display_name, const std::string& program,
                  const std::vector<std::string>& args);

    ChildProcess& process() { return process_; }
    Window window() const { return window_; }
    // The client area in root coordinates (the window's own size and place,
    // as no window manager runs).
    Rect area() const;
    // The window's pixels once painting has settled; the window always shows
    // some dark ink (the button), which tells a painted window from a bare
    // one. Throws when the pixels do not settle.
    Image image() const;
    // Waits until the window is painted and input given next counts (see
    // wait_until_input_counts above). Every test that acknowledges the
    // window calls this first; only tests of early input itself do not.
    void wait_until_input_counts() const;

  private:
    Display* display_;
    ChildProcess process_;
    Window window_ = 0;
};

} // namespace e2e
