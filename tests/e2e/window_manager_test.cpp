// Under a real window manager the window is centred with its frame, as a
// centred window is on the desktop it comes from.
#include "brevon_test.h"

#include "harness/limits.h"
#include "harness/spawn.h"
#include "harness/window_lookup.h"
#include "harness/window_properties.h"

#include <cstdlib>
#include <thread>

namespace e2e {
namespace {

// A desktop session bus, found missing, would be started by the manager's
// libraries on its own (with an accessibility bus after it); those daemons
// leave the manager's process group and would outlive the test. So the
// manager is told of a bus that is not there and of no accessibility bridge.
std::vector<std::string> quiet_session(TestDisplay& screen) {
    return {"DISPLAY=" + screen.name(), "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus",
            "NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory"};
}

// A window manager on a test display, ready once it has announced itself on
// the root window; it dies with the test like every child.
class WindowManager {
  public:
    WindowManager(TestDisplay& screen, const std::vector<std::string>& argv) {
        pid_ = spawn_with_test(
            {argv, environment_with(quiet_session(screen)), {{0, -1}, {1, -1}, {2, -1}}});
        const auto deadline = std::chrono::steady_clock::now() + start_limit;
        while (!read_property(screen.get(), screen.x().root(), "_NET_SUPPORTING_WM_CHECK")) {
            if (std::chrono::steady_clock::now() >= deadline)
                throw std::runtime_error(argv[0] + " did not start");
            std::this_thread::sleep_for(poll_interval);
        }
        // Announced is not yet managing: openbox sets the property before it
        // has taken over the screen, and a window mapped in between is lost.
        std::this_thread::sleep_for(settle_time);
    }
    ~WindowManager() {
        kill_group(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

  private:
    pid_t pid_ = -1;
};

// The outermost window around `window`: its frame, or itself without one.
Window frame_of(Display* x, Window window) {
    for (;;) {
        const auto parent = parent_of(x, window);
        if (!parent || *parent == DefaultRootWindow(x))
            return window;
        window = *parent;
    }
}

struct Manager {
    const char* name;
    std::vector<std::string> argv;
};

void PrintTo(const Manager& c, std::ostream* out) {
    *out << c.name;
}

class UnderWindowManager : public ::testing::TestWithParam<Manager> {};

TEST_P(UnderWindowManager, TheFrameIsCentredOnTheScreen) {
    TestDisplay screen(ScreenConfig{1280, 1024});
    WindowManager manager(screen, GetParam().argv);
    ProgramWindow run(screen.x(), screen.name(), BrevonTest::binary(), {"Backup finished"});
    run.image();

    Display* x = screen.get();
    const Window frame = frame_of(x, run.window());
    ASSERT_NE(frame, run.window()) << GetParam().name << " put no frame around the window";
    // The window manager may still be placing the frame: wait until it holds
    // still.
    std::optional<Rect> placed;
    for (auto deadline = std::chrono::steady_clock::now() + paint_limit;
         std::chrono::steady_clock::now() < deadline;) {
        const auto now = area_on_root(x, frame);
        if (now && placed && *now == *placed)
            break;
        placed = now;
        std::this_thread::sleep_for(settle_time / 4);
    }
    ASSERT_TRUE(placed);
    // What the person sees of the frame: the window and the frame's edges
    // as the window manager states them (a frame window may carry invisible
    // borders beyond them).
    const auto extents = cardinal_property(x, run.window(), "_NET_FRAME_EXTENTS");
    if (extents.size() == 4) {
        const Rect client = run.area();
        placed =
            Rect{client.x - static_cast<int>(extents[0]), client.y - static_cast<int>(extents[2]),
                 client.width + static_cast<int>(extents[0] + extents[1]),
                 client.height + static_cast<int>(extents[2] + extents[3])};
    }
    const int off_x = placed->x + placed->width / 2 - screen.x().screen_width() / 2;
    const int off_y = placed->y + placed->height / 2 - screen.x().screen_height() / 2;
    EXPECT_LE(std::abs(off_x), 2) << "frame " << *placed;
    EXPECT_LE(std::abs(off_y), 2) << "frame " << *placed;
}

INSTANTIATE_TEST_SUITE_P(
    Managers, UnderWindowManager,
    ::testing::Values(Manager{"metacity", {"metacity", "--sm-disable", "--replace"}},
                      Manager{"openbox", {"openbox", "--sm-disable", "--replace"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace e2e
