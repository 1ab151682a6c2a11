// What the message loop does before the dialog manager sees a message: the
// copy shortcut, and the acknowledge guard, which drops a key or click that
// came too soon after the window appeared (or a key held down from before)
// so that it cannot press the button.
#include "forms/clipboard_text.h"
#include "forms/win32/clipboard.h"
#include "forms/win32/win32_form.h"

namespace forms::win32 {
namespace {

bool key_down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Bit 30 of a key message: the key was already down before this message.
bool repeated(const MSG& message) {
    return (message.lParam & (LPARAM{1} << 30)) != 0;
}

} // namespace

bool Win32Form::filter_input(const MSG& message) {
    HWND window = window_.get();
    if (!window || (message.hwnd != window && !IsChild(window, message.hwnd)))
        return false;
    const auto time = static_cast<EventTime>(message.time);
    switch (message.message) {
    case WM_KEYDOWN:
        if (message.wParam == 'C' && key_down(VK_CONTROL) && !key_down(VK_MENU)) {
            copy_text();
            return true;
        }
        if (message.wParam == VK_RETURN || message.wParam == VK_SPACE)
            return repeated(message) || !guard_.accepts(time);
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return !guard_.accepts(time);
    default:
        return false;
    }
}

void Win32Form::copy_text() {
    const Text text =
        clipboard_text(description_.controls, [this](std::size_t i) -> std::optional<Text> {
            if (!controls_[i].visible)
                return std::nullopt;
            return controls_[i].text;
        });
    if (!text.empty())
        copy_to_clipboard(window_.get(), text.view());
}

} // namespace forms::win32
