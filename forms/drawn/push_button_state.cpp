/*
 * Tracks one press at a time: armed_ records whether the pointer or a key began it, and the other
 * source is ignored until it ends.
 */
#include "forms/drawn/push_button_state.h"

namespace forms {

void PushButtonState::pointer_pressed() {
    if (armed_ != Armed::Idle)
        return;
    armed_ = Armed::Pointer;
    pressed_ = true;
}

void PushButtonState::pointer_moved(bool over_button) {
    // Only the look follows the pointer; the press stays armed wherever it is.
    if (armed_ == Armed::Pointer)
        pressed_ = over_button;
}

bool PushButtonState::pointer_released(bool over_button) {
    if (armed_ != Armed::Pointer)
        return false;
    armed_ = Armed::Idle;
    pressed_ = false;
    // The press ends either way; it is a click only when released over the button.
    return over_button;
}

void PushButtonState::key_pressed() {
    if (armed_ != Armed::Idle)
        return;
    armed_ = Armed::Key;
    pressed_ = true;
}

bool PushButtonState::key_released() {
    if (armed_ != Armed::Key)
        return false;
    armed_ = Armed::Idle;
    pressed_ = false;
    return true;
}

void PushButtonState::focus_lost() {
    // A pointer press stays armed.
    if (armed_ != Armed::Key)
        return;
    armed_ = Armed::Idle;
    pressed_ = false;
}

void PushButtonState::shortcut_pressed() {
    // Saved for shortcut_done to restore, so the two calls must pair; armed_ is untouched.
    pressed_before_shortcut_ = pressed_;
    pressed_ = true;
}

void PushButtonState::shortcut_done() {
    pressed_ = pressed_before_shortcut_;
}

} // namespace forms
