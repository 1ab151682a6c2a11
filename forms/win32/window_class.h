// The program's window class: named after the program, with the icons of
// the form it is first made for. A window of the class has its icons from
// the moment it exists, so none need setting (and handing to the desktop
// again) before it shows.
#pragma once

#include "forms/win32/window_icon.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace forms::win32 {

class WindowClass {
  public:
    // Registers the class; its icons are made from `icon_file` at the sizes
    // for `dpi` (none when the file is empty).
    WindowClass(std::string_view name, std::span<const std::uint8_t> icon_file, UINT dpi);
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    ~WindowClass();

    const std::wstring& name() const { return name_; }
    // Whether the class's icons are those of `icon_file` at `dpi`.
    bool has_icons(std::span<const std::uint8_t> icon_file, UINT dpi) const;

  private:
    std::wstring name_;
    std::span<const std::uint8_t> icon_file_;
    UINT icon_dpi_;
    WindowIcons icons_;
};

} // namespace forms::win32
