// Opening the connection to the X server so that every failure is one clear
// reason: the server's own words when it refuses the connection (no
// authorisation, too many clients), which the X libraries would otherwise
// print on stderr themselves, and a bounded wait for a server that accepts
// the connection but never answers.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>

namespace forms::x11 {

inline constexpr std::chrono::seconds server_answer_limit{10};

struct OpenedDisplay {
    ::Display* display = nullptr; // the caller's to close; null on failure
    std::string failure;          // why not, when display is null
};

// Opens the display that DISPLAY names and makes one round trip to it,
// within `limit`.
OpenedDisplay open_display(std::chrono::seconds limit);

} // namespace forms::x11
