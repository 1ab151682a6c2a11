// Copying text to the clipboard as Unicode text.
#pragma once

#include <windows.h>

#include <string_view>

namespace forms::win32 {

// Puts UTF-8 `text` on the clipboard as CF_UNICODETEXT, each lone line feed
// written as the carriage return and line feed Windows programs expect.
// False when the clipboard could not be had.
bool copy_to_clipboard(HWND owner, std::string_view text);

} // namespace forms::win32
