// The 64-bit Brevon.exe under wine64 in a private Xvfb, driven with XTest:
// the window's size and place, the message band and OK where they belong,
// the program's icons, the ways out (each with status 0), the input that must leave it waiting,
// and Ctrl+C copying the message to the clipboard.
//
// The tests share one Wine prefix made for the test run (WINEPREFIX, see
// wine_prefix.sh); each run ends every process of the prefix when it is done.
#include <gtest/gtest.h>

#include "expected_look.h"
#include "harness/limits.h"
#include "harness/selection.h"
#include "harness/test_display.h"
#include "harness/window_properties.h"
#include "harness/xtest_input.h"
#include "net_wm_icon.h"
#include "wine/wine_program.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace e2e {
namespace {

constexpr Layout layout = layout_96;

class WineTest : public ::testing::Test {
  public:
    static void TearDownTestSuite() { display_.reset(); }
    void SetUp() override {
        ASSERT_NE(std::getenv("WINEPREFIX"), nullptr) << "the tests need a Wine prefix";
        // Wine's own diagnostics would only fill the test output.
        ::setenv("WINEDEBUG", "-all", 1);
    }

  protected:
    static TestDisplay& display() {
        if (!display_) {
            display_ = std::make_unique<TestDisplay>(ScreenConfig{1280, 1024});
        }
        return *display_;
    }
    static std::unique_ptr<WineProgram> start(const std::vector<std::string>& args) {
        return std::make_unique<WineProgram>(display().x(), display().name(),
                                             BREVON_WINDOWS_EXE_X86_64, args);
    }

  private:
    static inline std::unique_ptr<TestDisplay> display_;
};

// The colour of the window's face: a point beside the button, away from
// both controls.
Rgb face_of(const Image& image) {
    return image.at(4, layout.button.y + layout.button.height / 2);
}

// Where anything other than the face is drawn inside `area`.
std::optional<Rect> drawn_in(const Image& image, const Rect& area) {
    return bounding_box(image, area, is_not_colour(face_of(image)));
}

class WineWindow : public WineTest {};

TEST_F(WineWindow, HasAClientAreaOf361x94CentredOnTheScreen) {
    const auto run = start({"Backup finished"});
    run->image();
    const Rect area = run->area();
    EXPECT_EQ(area.width, layout.width);
    EXPECT_EQ(area.height, layout.height);
    // The frame, with its title bar above the client area, is what is
    // centred: the client area sits centred across, and a little low.
    const int screen_width = display().x().screen_width();
    const int screen_height = display().x().screen_height();
    EXPECT_NEAR(2 * area.x + area.width, screen_width, 1) << area;
    const int low_by = (2 * area.y + area.height - screen_height) / 2;
    EXPECT_GE(low_by, 0) << area;
    EXPECT_LE(low_by, 30) << area;
}

TEST_F(WineWindow, ShowsTheMessageBandAndOkAtTheirPlaces) {
    const auto run = start({"Backup finished"});
    const Image image = run->image();
    const Rect top{0, 0, layout.width, layout.button.y - 2};
    const Rect bottom{0, layout.button.y - 4, layout.width, layout.height - layout.button.y + 4};

    EXPECT_EQ(drawn_in(image, top), layout.label) << "the message band";
    EXPECT_EQ(drawn_in(image, bottom), layout.button) << "the OK button";

    // The band: the info colour inside a single-line border of one colour
    // darker than the face (the system's frame colour), with the message's
    // ink in it.
    const Rect inside = layout.label.inset(1);
    EXPECT_GT(count(image, inside, is_colour(info_colour)), inside.width * inside.height * 3 / 4);
    const auto border = frame_pixels(image, layout.label);
    ASSERT_FALSE(border.empty());
    EXPECT_EQ(std::count(border.begin(), border.end(), border.front()),
              static_cast<long>(border.size()));
    EXPECT_LT(border.front().luminance(), face_of(image).luminance() - 40) << border.front();
    const auto ink = bounding_box(image, inside, is_dark());
    ASSERT_TRUE(ink) << "no text in the band";
    EXPECT_NEAR(2 * ink->x + ink->width, 2 * centre_x(layout.label), 4) << "centred text";
    // The caption of OK.
    EXPECT_TRUE(bounding_box(image, layout.button.inset(3), is_dark())) << "no caption on OK";
}

TEST_F(WineWindow, WithoutTextShowsNoBand) {
    const auto run = start({});
    const Image image = run->image();
    EXPECT_EQ(count(image, image.bounds(), is_colour(info_colour)), 0);
    const Rect top{0, 0, layout.width, layout.button.y - 2};
    EXPECT_EQ(drawn_in(image, top), std::nullopt) << "something drawn where the band would be";
    EXPECT_TRUE(bounding_box(image, layout.button.inset(3), is_dark())) << "no OK";
}

// Wine hands the window's Windows icons to the desktop as _NET_WM_ICON: the
// large and the small icon at 96 DPI, pixel for pixel the icon file's 32 and
// 16 px 32-bit images, which are what the system picks for those sizes.
TEST_F(WineWindow, CarriesTheProgramIconsAtBothSizes) {
    const std::vector<forms::IconImage> file = forms::decode_argb_icon_images(program_icon_file());
    ASSERT_EQ(file.size(), 3u) << "the icon file's 48, 32 and 16 px 32-bit images";

    const auto run = start({"Backup finished"});
    run->image();
    const auto property = read_property(display().x().get(), run->window(), "_NET_WM_ICON");
    ASSERT_TRUE(property) << "no icon on the window";
    const std::vector<forms::IconImage> shown = net_wm_icon_images(property->items);
    ASSERT_EQ(shown.size(), 2u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const forms::IconImage& expected = file[i + 1];
        SCOPED_TRACE(expected.width);
        EXPECT_EQ(shown[i].width, expected.width);
        EXPECT_EQ(shown[i].height, expected.height);
        EXPECT_TRUE(shown[i] == expected) << "pixels differ from the icon file";
    }
}

// One thing a person does to the window, given where the window is.
struct Action {
    const char* name;
    std::function<void(Display*, Window, const Rect&)> perform;
};

void PrintTo(const Action& action, std::ostream* out) {
    *out << action.name;
}

void click_on(Display* x, const Rect& window, const Rect& control) {
    click_at(x, window.x + centre_x(control), window.y + centre_y(control));
}

class WineActionTest : public WineTest, public ::testing::WithParamInterface<Action> {
  protected:
    std::unique_ptr<WineProgram> start_and_do(const Action& action) {
        auto run = start({"Backup finished"});
        run->image();
        run->wait_until_input_counts();
        Display* x = display().get();
        give_focus(x, run->window());
        action.perform(x, run->window(), run->area());
        XSync(x, False);
        return run;
    }
};

class WineWaysOut : public WineActionTest {};

TEST_P(WineWaysOut, EndTheProgramWithStatusZero) {
    auto run = start_and_do(GetParam());
    const auto status = run->process().wait_for_exit(wine_exit_limit);
    ASSERT_TRUE(status) << "the program did not end";
    EXPECT_EQ(*status, (ExitStatus{true, 0}));
}

const Action ways_out[] = {
    {"Enter", [](Display* x, Window, const Rect&) { tap_key(x, XK_Return); }},
    {"KeypadEnter", [](Display* x, Window, const Rect&) { tap_key(x, XK_KP_Enter); }},
    {"ClickOnOk", [](Display* x, Window, const Rect& w) { click_on(x, w, layout.button); }},
    {"CloseRequest", [](Display* x, Window window, const Rect&) { send_delete_window(x, window); }},
};

INSTANTIATE_TEST_SUITE_P(Actions, WineWaysOut, ::testing::ValuesIn(ways_out),
                         [](const auto& info) { return std::string(info.param.name); });

class WineNoWayOut : public WineActionTest {};

TEST_P(WineNoWayOut, LeavesTheProgramWaiting) {
    auto run = start_and_do(GetParam());
    // Wine is slower than a native program to act: give it longer.
    std::this_thread::sleep_for(3 * settle_time);
    ASSERT_TRUE(run->process().running()) << "the program ended on " << GetParam().name;

    Display* x = display().get();
    give_focus(x, run->window());
    tap_key(x, XK_Return);
    const auto status = run->process().wait_for_exit(wine_exit_limit);
    ASSERT_TRUE(status) << "the program no longer answers Enter";
    EXPECT_EQ(*status, (ExitStatus{true, 0}));
}

const Action no_way_out[] = {
    {"Escape", [](Display* x, Window, const Rect&) { tap_key(x, XK_Escape); }},
    {"ClickOnLabel", [](Display* x, Window, const Rect& w) { click_on(x, w, layout.label); }},
};

INSTANTIATE_TEST_SUITE_P(Actions, WineNoWayOut, ::testing::ValuesIn(no_way_out),
                         [](const auto& info) { return std::string(info.param.name); });

class WineClipboard : public WineTest {};

TEST_F(WineClipboard, CtrlCCopiesTheMessage) {
    auto run = start({"Backup", "finished"});
    run->image();
    run->wait_until_input_counts();
    Display* x = display().get();
    give_focus(x, run->window());
    press_key(x, XK_Control_L);
    tap_key(x, XK_c);
    release_key(x, XK_Control_L);
    XSync(x, False);

    std::optional<std::string> pasted;
    const auto deadline = std::chrono::steady_clock::now() + paint_limit;
    while (pasted != "Backup finished" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(poll_interval * 5);
        const auto value = read_selection(x, "CLIPBOARD", "UTF8_STRING", std::chrono::seconds(2));
        pasted = value ? std::optional(value->bytes) : std::nullopt;
    }
    EXPECT_EQ(pasted, "Backup finished");
    EXPECT_TRUE(run->process().running()) << "copying must not end the program";
}

} // namespace
} // namespace e2e
