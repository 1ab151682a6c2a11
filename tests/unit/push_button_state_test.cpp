// A push button clicks only when a press that began on it ends on it.
#include "forms/drawn/push_button_state.h"

#include <gtest/gtest.h>

namespace {

using forms::PushButtonState;

TEST(PushButtonState, PointerReleasedOverTheButtonClicks) {
    PushButtonState button;
    button.pointer_pressed();
    EXPECT_TRUE(button.pressed());
    EXPECT_TRUE(button.pointer_released(true));
    EXPECT_FALSE(button.pressed());
}

TEST(PushButtonState, PointerLeavingPopsTheButtonUpAndReleaseOutsideIsNoClick) {
    PushButtonState button;
    button.pointer_pressed();
    button.pointer_moved(false);
    EXPECT_FALSE(button.pressed());
    button.pointer_moved(true);
    EXPECT_TRUE(button.pressed());
    button.pointer_moved(false);
    EXPECT_FALSE(button.pointer_released(false));
    EXPECT_FALSE(button.pressed());
}

TEST(PushButtonState, SpaceClicksOnReleaseAndOnlyAfterItsOwnPress) {
    PushButtonState button;
    EXPECT_FALSE(button.key_released()) << "a release without a press";
    button.key_pressed();
    EXPECT_TRUE(button.pressed());
    EXPECT_FALSE(button.pointer_released(true)) << "the mouse cannot end a key press";
    EXPECT_TRUE(button.key_released());
    EXPECT_FALSE(button.key_released());
}

TEST(PushButtonState, AKeyPressDuringAPointerPressDoesNotArmIt) {
    PushButtonState button;
    button.pointer_pressed();
    button.key_pressed();
    EXPECT_FALSE(button.key_released());
    EXPECT_TRUE(button.pointer_released(true));
}

// Space pressed on the button and let go after the focus moved away: the
// release goes to another window, so the press ends without a click and the
// button takes the next press as usual.
TEST(PushButtonState, LosingTheFocusEndsAKeyPressWithoutAClick) {
    PushButtonState button;
    button.key_pressed();
    button.focus_lost();
    EXPECT_FALSE(button.pressed());
    EXPECT_FALSE(button.key_released()) << "the release came back after the press was over";
    button.pointer_pressed();
    EXPECT_TRUE(button.pointer_released(true));
}

TEST(PushButtonState, LosingTheFocusLeavesAPointerPressAlone) {
    PushButtonState button;
    button.pointer_pressed();
    button.focus_lost();
    EXPECT_TRUE(button.pressed());
    EXPECT_TRUE(button.pointer_released(true));
}

TEST(PushButtonState, TheDefaultButtonLooksAsBeforeOnceItHasFired) {
    PushButtonState idle;
    idle.shortcut_pressed();
    EXPECT_TRUE(idle.pressed());
    idle.shortcut_done();
    EXPECT_FALSE(idle.pressed());

    PushButtonState held;
    held.pointer_pressed();
    held.shortcut_pressed();
    held.shortcut_done();
    EXPECT_TRUE(held.pressed()) << "the mouse still holds it down";
}

} // namespace
