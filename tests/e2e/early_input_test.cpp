// Input that a person meant: the window takes the focus as it appears, so a
// key or click given in its first half second was meant for something else
// and must not acknowledge it; the same input a moment later does. Held and
// interrupted presses of Space end only on a real release in the window.
#include "brevon_test.h"

#include "expected_look.h"
#include "harness/limits.h"
#include "harness/window_properties.h"
#include "harness/xtest_input.h"

#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr Layout layout = layout_96;

struct EarlyInput {
    const char* name;
    std::function<void(Display*, const Rect&)> give;
};

void PrintTo(const EarlyInput& c, std::ostream* out) {
    *out << c.name;
}

const EarlyInput early_inputs[] = {
    {"Return", [](Display* x, const Rect&) { tap_key(x, XK_Return); }},
    {"KeypadEnter", [](Display* x, const Rect&) { tap_key(x, XK_KP_Enter); }},
    {"Space", [](Display* x, const Rect&) { tap_key(x, XK_space); }},
    {"ClickOnOk",
     [](Display* x, const Rect& w) {
         click_at(x, w.x + centre_x(layout.button), w.y + centre_y(layout.button));
     }},
};

class EarlyInputTest : public BrevonTestWithParam<EarlyInput> {
  protected:
    // Gives the input as soon as the program has seen its window appear, and
    // returns an upper bound of how long after that the server had it: the
    // time from the last look that did not yet find the program's mark to
    // the moment the input was surely with the server. Server time stamps
    // and this clock run at the same rate, so the bound holds on any load.
    static std::chrono::milliseconds give_at_once(Display* x, const ProgramWindow& run,
                                                  const EarlyInput& input) {
        auto before_last_look = Clock::now();
        const auto deadline = before_last_look + start_limit;
        while (!read_property(x, run.window(), "_BREVON_SHOWN_TIME")) {
            if (Clock::now() >= deadline)
                throw std::runtime_error("the program never marked its window as shown");
            before_last_look = Clock::now();
        }
        give_focus(x, run.window());
        input.give(x, run.area());
        XSync(x, False);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                     before_last_look);
    }
};

// On a machine so busy that the input could not be given in time, the run is
// tried again rather than judged.
TEST_P(EarlyInputTest, IsIgnoredAndTheSameInputLaterAcknowledges) {
    constexpr int attempts = 3;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        auto run = start({"Backup finished"});
        Display* x = display().get();
        const auto after_shown = give_at_once(x, run, GetParam());
        if (after_shown >= acknowledge_delay - 100ms) {
            ASSERT_LT(attempt, attempts) << "the input never came early enough to test";
            continue;
        }
        std::this_thread::sleep_for(settle_time);
        ASSERT_TRUE(run.process().running()) << GetParam().name << " given " << after_shown.count()
                                             << " ms after the window appeared acknowledged it";

        run.wait_until_input_counts();
        give_focus(x, run.window());
        GetParam().give(x, run.area());
        const auto status = run.process().wait_for_exit(exit_limit);
        ASSERT_TRUE(status) << GetParam().name << " did not acknowledge once it counted";
        EXPECT_EQ(*status, (ExitStatus{true, 0}));
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, EarlyInputTest, ::testing::ValuesIn(early_inputs),
                         [](const auto& info) { return std::string(info.param.name); });

class HeldSpace : public BrevonTest {};

// Held down longer than the keyboard's auto-repeat delay, Space repeats;
// only letting it go clicks OK.
TEST_F(HeldSpace, EndsTheProgramOnlyWhenLetGo) {
    auto run = start({"Backup finished"});
    run.wait_until_input_counts();
    Display* x = display().get();
    give_focus(x, run.window());

    press_key(x, XK_space);
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(run.process().running()) << "the program ended while Space was held down";

    release_key(x, XK_space);
    const auto status = run.process().wait_for_exit(exit_limit);
    ASSERT_TRUE(status) << "the program did not end when Space was let go";
    EXPECT_EQ(*status, (ExitStatus{true, 0}));
}

// A window of the test's own that can take the keyboard focus.
class OtherWindow {
  public:
    explicit OtherWindow(Display* x) : x_(x) {
        window_ = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(x, window_);
        XSync(x, False);
    }
    ~OtherWindow() {
        XDestroyWindow(x_, window_);
        XSync(x_, False);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    Window get() const { return window_; }

  private:
    Display* x_;
    Window window_ = 0;
};

// Space pressed on OK and let go after the focus moved to another window:
// the press is over without a click, OK looks up again, and OK still works.
TEST_F(HeldSpace, LetGoInAnotherWindowLeavesOkWorking) {
    auto run = start({"Backup finished"});
    run.wait_until_input_counts();
    Display* x = display().get();
    const Image before = run.image();
    give_focus(x, run.window());

    press_key(x, XK_space);
    std::this_thread::sleep_for(settle_time);
    ASSERT_FALSE(run.image().crop(layout.button) == before.crop(layout.button))
        << "Space did not press the button";

    OtherWindow other(x);
    XSetInputFocus(x, other.get(), RevertToPointerRoot, CurrentTime);
    XSync(x, False);
    release_key(x, XK_space);
    std::this_thread::sleep_for(settle_time);
    ASSERT_TRUE(run.process().running()) << "Space let go in another window clicked OK";
    EXPECT_TRUE(run.image().crop(layout.button) == before.crop(layout.button))
        << "OK still looks pressed";

    const Rect w = run.area();
    click_at(x, w.x + centre_x(layout.button), w.y + centre_y(layout.button));
    const auto status = run.process().wait_for_exit(exit_limit);
    ASSERT_TRUE(status) << "a click on OK no longer ends the program";
    EXPECT_EQ(*status, (ExitStatus{true, 0}));
}

class HeldReturn : public BrevonTest {};

// Return held down in another window while the window appears keeps
// repeating into it; neither the repeats nor letting go acknowledge.
TEST_F(HeldReturn, FromAnotherWindowDoesNotAcknowledge) {
    Display* x = display().get();
    OtherWindow other(x);
    XSetInputFocus(x, other.get(), RevertToPointerRoot, CurrentTime);
    press_key(x, XK_Return);
    auto run = start({"Backup finished"});
    give_focus(x, run.window());
    run.wait_until_input_counts();
    std::this_thread::sleep_for(settle_time);
    release_key(x, XK_Return);
    std::this_thread::sleep_for(settle_time);
    ASSERT_TRUE(run.process().running()) << "a Return held from before acknowledged";

    tap_key(x, XK_Return);
    const auto status = run.process().wait_for_exit(exit_limit);
    ASSERT_TRUE(status) << "a fresh Return did not acknowledge";
    EXPECT_EQ(*status, (ExitStatus{true, 0}));
}

} // namespace
} // namespace e2e
