// Text crosses the seam as UTF-8; Win32 speaks UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace forms::win32 {

// An invalid UTF-8 sequence becomes U+FFFD, as the X11 labels show it.
std::wstring to_wide(std::string_view utf8);
// An unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::wstring_view wide);

// "Win32 call failed (error N)": names what failed and the system's code.
std::string failure(std::string_view what);

} // namespace forms::win32
