#include "wine/wine_program.h"

#include "harness/limits.h"
#include "harness/window_lookup.h"
#include "harness/window_properties.h"
#include "harness/xtest_input.h"

#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

// Debian's wine64 loader; the `wine` script in PATH prefers a 32-bit Wine.
constexpr const char* wine64 = "/usr/lib/wine/wine64";
constexpr const char* wineserver = "/usr/lib/wine/wineserver";
// How long Wine's picture must stay the same to count as finished.
constexpr auto wine_settle_time = std::chrono::milliseconds(300);

// Wine makes more windows than the visible one under the program's pid (an
// unmapped one for the input method, for one): the one wanted is viewable.
std::optional<Window> find_viewable_window(Display* display, pid_t pid) {
    for (const Window window : root_children(display)) {
        XWindowAttributes attributes;
        if (has_pid(display, window, pid) && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable) {
            return window;
        }
    }
    return std::nullopt;
}

} // namespace

WineProgram::WineProgram(XConnection& x, const std::string& display_name, const std::string& exe,
                         const std::vector<std::string>& args)
    : display_(x.get()), process_([&] {
          move_pointer(x.get(), 0, 0);
          std::vector<std::string> words{exe};
          words.insert(words.end(), args.begin(), args.end());
          return Launch{wine64, words, display_name};
      }()) {
    const auto found =
        wait_for_window([&] { return find_viewable_window(display_, process_.pid()); },
                        [&] { return process_.running(); }, wine_start_limit);
    if (!found) {
        throw std::runtime_error("no viewable window of wine64 (pid " +
                                 std::to_string(process_.pid()) + "); its stderr: \"" +
                                 process_.stderr_text() + "\"");
    }
    window_ = *found;
}

WineProgram::~WineProgram() {
    if (process_.running()) {
        process_.wait_for_exit(std::chrono::milliseconds(0));
    }
    end_wine_prefix_processes();
}

Rect WineProgram::area() const {
    const auto area = area_on_root(display_, window_);
    if (!area) {
        throw std::runtime_error("the window is gone");
    }
    return *area;
}

// Wine copies a window's picture to the X server in pieces and on its own
// timer, so on a busy machine two quick looks can agree while a control is
// still to come: the picture counts as settled only when it is also the same
// a while later.
Image WineProgram::image() const {
    const auto deadline = std::chrono::steady_clock::now() + paint_limit;
    std::optional<Image> earlier;
    for (;;) {
        auto image = grab_steady(display_, window_, is_dark(), paint_limit);
        if (image && earlier && *image == *earlier)
            return *image;
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("the window's pixels never settled on a painted picture");
        earlier = std::move(image);
        std::this_thread::sleep_for(wine_settle_time);
    }
}

void WineProgram::wait_until_input_counts() const {
    // The window was shown before the test saw it painted, so counting from
    // now is never early.
    std::this_thread::sleep_for(acknowledge_delay + acknowledge_margin);
}

void end_wine_prefix_processes() {
    ChildProcess kill(Launch{wineserver, {"-k"}, std::nullopt});
    kill.wait_for_exit(wine_exit_limit);
    ChildProcess wait(Launch{wineserver, {"-w"}, std::nullopt});
    wait.wait_for_exit(wine_exit_limit);
}

} // namespace e2e
