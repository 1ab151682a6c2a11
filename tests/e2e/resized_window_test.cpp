// A window made larger from outside (some window managers maximise even a
// fixed window) shows its controls where they belong and the window's
// colour everywhere else.
#include "brevon_test.h"

#include "expected_look.h"
#include "harness/limits.h"
#include "harness/xtest_input.h"

#include <X11/keysym.h>

#include <thread>

namespace e2e {
namespace {

constexpr Layout layout = layout_96;

class ResizedFromOutside : public BrevonTest {};

// Made larger than it asked to be: the controls stay at their places, the
// rest is the window's face colour (no stale pixels), a click where nothing
// is does nothing, and the real OK still acknowledges.
TEST_F(ResizedFromOutside, ShowsNoStalePixelsAndOnlyTheRealOk) {
    auto run = start({"Backup finished"});
    run.wait_until_input_counts();
    Display* x = display().get();
    const Image before = run.image();

    XResizeWindow(x, run.window(), 800, 500); // still inside the screen
    XSync(x, False);
    Image after;
    const auto deadline = std::chrono::steady_clock::now() + paint_limit;
    do {
        std::this_thread::sleep_for(settle_time);
        after = run.image();
    } while (after.width() != 800 && std::chrono::steady_clock::now() < deadline);
    ASSERT_EQ(after.width(), 800);
    ASSERT_EQ(after.height(), 500);

    const Rect form{0, 0, layout.width, layout.height};
    EXPECT_TRUE(after.crop(form) == before.crop(form)) << "the controls moved or changed";
    const int beyond = after.width() * after.height() - form.width * form.height;
    EXPECT_EQ(count(after, after.bounds(), is_colour(face_colour)) -
                  count(after, form, is_colour(face_colour)),
              beyond)
        << "pixels beyond the form that are not the window's colour";

    const Rect w = run.area();
    click_at(x, w.x + 600, w.y + 400);
    std::this_thread::sleep_for(settle_time);
    ASSERT_TRUE(run.process().running()) << "a click where nothing is acknowledged";
    click_at(x, w.x + centre_x(layout.button), w.y + centre_y(layout.button));
    const auto status = run.process().wait_for_exit(exit_limit);
    ASSERT_TRUE(status) << "the real OK did not acknowledge";
    EXPECT_EQ(*status, (ExitStatus{true, 0}));
}

} // namespace
} // namespace e2e
