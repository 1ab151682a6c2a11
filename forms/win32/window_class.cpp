/*
 * Registers the program's window class with Win32Form::window_procedure, the button-face
 * background and, given an icon file, icons made at one density. The destructor unregisters the
 * class before those icons are released. has_icons tells a form whether the class icons can serve
 * it.
 */
#include "forms/win32/window_class.h"

#include "forms/win32/wide_text.h"
#include "forms/win32/win32_form.h"

#include <stdexcept>

namespace forms::win32 {

WindowClass::WindowClass(std::string_view name, std::span<const std::uint8_t> icon_file, UINT dpi)
    : name_(to_wide(name)), icon_file_(icon_file), icon_dpi_(dpi) {
    if (!icon_file.empty())
        icons_ = window_icons(icon_file, dpi);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &Win32Form::window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = icons_.big.get();
    window_class.hIconSm = icons_.small.get();
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The button face, as behind a dialog's controls.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = name_.c_str();
    if (!RegisterClassExW(&window_class))
        throw std::runtime_error(failure("cannot register the window class"));
}

WindowClass::~WindowClass() {
    // Before the icons go: the class no longer uses them.
    UnregisterClassW(name_.c_str(), GetModuleHandleW(nullptr));
}

// The file is matched by address and size, not by content, so a copy of the same bytes elsewhere
// does not match and the form then makes icons of its own.
bool WindowClass::has_icons(std::span<const std::uint8_t> icon_file, UINT dpi) const {
    return icons_.big && dpi == icon_dpi_ && icon_file.data() == icon_file_.data() &&
           icon_file.size() == icon_file_.size();
}

} // namespace forms::win32
