// The icon the window shows in a title bar and a task switcher: its
// _NET_WM_ICON holds the program icon's 48, 32 and 16 px images, pixel for
// pixel the 32-bit images of the icon file.
#include "brevon_test.h"

#include "harness/window_properties.h"
#include "net_wm_icon.h"

#include <vector>

namespace e2e {
namespace {

class WindowIcon : public BrevonTest {};

TEST_F(WindowIcon, IsTheIconFilesThirtyTwoBitImages) {
    const std::vector<forms::IconImage> expected =
        forms::decode_argb_icon_images(program_icon_file());
    ASSERT_EQ(expected.size(), 3u) << "the icon file's 32-bit images";

    auto run = start({"Backup finished"});
    const auto property = read_property(display().get(), run.window(), "_NET_WM_ICON");
    ASSERT_TRUE(property);
    EXPECT_EQ(property->type, "CARDINAL");
    const std::vector<forms::IconImage> shown = net_wm_icon_images(property->items);

    ASSERT_EQ(shown.size(), expected.size());
    const int sizes[] = {48, 32, 16};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(shown[i].width, sizes[i]);
        EXPECT_EQ(shown[i].height, sizes[i]);
        EXPECT_TRUE(shown[i] == expected[i]) << "pixels differ from the icon file";
    }
}

} // namespace
} // namespace e2e
