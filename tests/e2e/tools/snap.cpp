// brevon-snap: waits for a brevon window on an X display, saves it as a PNG
// once it is painted, and can then acknowledge it with Enter. The run script
// uses it to show the window on a private X server; the pictures in docs/
// are made with it too.
#include "harness/image.h"
#include "harness/limits.h"
#include "harness/program_window.h"
#include "harness/window_lookup.h"
#include "harness/x_connection.h"
#include "harness/xtest_input.h"
#include "tools/png_writer.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Printed to stderr whenever parsing fails; main then returns 2, apart from the status 1 used for
// display and painting failures.
constexpr std::string_view usage =
    "usage: brevon-snap [--display NAME] [--pid PID] [--margin N] [--screen] [--enter]\n"
    "                   [--timeout SECONDS] OUTPUT.png\n"
    "       brevon-snap --probe [--display NAME]\n"
    "Saves the brevon window as a PNG once it is painted.\n"
    "  --pid PID    the window of this process (default: the first brevon window)\n"
    "  --margin N   include N pixels of the screen around the window\n"
    "  --screen     save the whole screen\n"
    "  --enter      press Enter in the window afterwards\n"
    "  --probe      only tell (by the exit status) whether the display can be opened\n";

// Starts with no display name, no pid, no margin and a 10 second limit; parse fills in DISPLAY
// from the environment before reading any flag, so --display overrides it.
struct Options {
    std::string display;
    std::optional<long> pid;
    int margin = 0;
    bool screen = false;
    bool enter = false;
    bool probe = false;
    int timeout_seconds = 10;
    std::string output;
};

// Gives nullopt for an unknown flag, a second output name, or no output without --probe. Numbers
// are read with strtol and atoi, so "--margin abc" gives a margin of 0 rather than an error.
std::optional<Options> parse(int argc, char** argv) {
    Options options;
    if (const char* display = std::getenv("DISPLAY")) {
        options.display = display;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A flag that takes a value but comes last fails its own test and falls through to the
        // final branch, because it starts with "-".
        const bool has_value = i + 1 < argc;
        if (arg == "--display" && has_value) {
            options.display = argv[++i];
        } else if (arg == "--pid" && has_value) {
            options.pid = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--margin" && has_value) {
            options.margin = std::atoi(argv[++i]);
        } else if (arg == "--timeout" && has_value) {
            options.timeout_seconds = std::atoi(argv[++i]);
        } else if (arg == "--screen") {
            options.screen = true;
        } else if (arg == "--enter") {
            options.enter = true;
        } else if (arg == "--probe") {
            options.probe = true;
        } else if (!arg.starts_with("-") && options.output.empty()) {
            options.output = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.output.empty() && !options.probe) {
        return std::nullopt;
    }
    return options;
}

// The window is found by pid or else by class "brevon", must be viewable, and is grabbed once it
// holds steady with dark ink. Only then is the screen or margin area grabbed from the root, so
// that picture also shows a painted window.
int snap(const Options& options) {
    e2e::XConnection x(options.display);
    Display* display = x.get();
    const auto limit = std::chrono::seconds(options.timeout_seconds);
    // The second callback never asks to stop early, so the wait ends only when a window turns up
    // or the timeout runs out.
    const auto window = e2e::wait_for_window(
        [&] {
            return options.pid ? e2e::find_window_by_pid(display, static_cast<pid_t>(*options.pid))
                               : e2e::find_window_by_class(display, "brevon");
        },
        [] { return true; }, limit);
    if (!window || !e2e::wait_until_viewable(display, *window, limit)) {
        std::cerr << "brevon-snap: no brevon window on " << options.display << "\n";
        return 1;
    }
    auto image = e2e::grab_steady(display, *window, e2e::is_dark(), limit);
    const auto area = e2e::area_on_root(display, *window);
    // If the window's place on the root cannot be read, the plain window grab from above is kept.
    if (image && area && (options.screen || options.margin > 0)) {
        // With a window at (460, 465), 361x94, and --margin 10, the area is (450, 455) and
        // 381x114.
        const e2e::Rect around =
            options.screen
                ? e2e::Rect{0, 0, x.screen_width(), x.screen_height()}
                : e2e::Rect{area->x - options.margin, area->y - options.margin,
                            area->width + 2 * options.margin, area->height + 2 * options.margin};
        // Keep to the screen: the server refuses to read beyond it.
        const int left = std::max(around.x, 0);
        // A window at x = 5 with margin 10 starts at -5; it is clamped to 0 and the width shrinks
        // by 5 to match.
        const int top = std::max(around.y, 0);
        const int right = std::min(around.right(), x.screen_width());
        const int bottom = std::min(around.bottom(), x.screen_height());
        image = e2e::grab(display, x.root(), {left, top, right - left, bottom - top});
    }
    if (!image) {
        std::cerr << "brevon-snap: the window was not painted in time\n";
        return 1;
    }
    e2e::write_png(*image, options.output);
    // The PNG is written before Enter is pressed, so the picture shows the window before it takes
    // any key. The wait comes first because the program ignores input just after its window
    // appears.
    if (options.enter) {
        e2e::wait_until_input_counts(display, std::span<const Window>(&*window, 1));
        e2e::give_focus(display, *window);
        e2e::tap_key(display, XK_Return);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << usage;
        return 2;
    }
    try {
        // Opening the connection is the whole probe; an exception while opening ends in the catch
        // below with status 1.
        if (options->probe) {
            e2e::XConnection x(options->display);
            return 0;
        }
        return snap(*options);
    } catch (const std::exception& error) {
        std::cerr << "brevon-snap: " << error.what() << "\n";
        return 1;
    }
}
