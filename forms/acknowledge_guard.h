// Input that a person meant. Window managers give a new window the keyboard
// focus at once, so a Return or a Space typed for another window, or a click
// aimed at what was under the pointer a moment ago, would acknowledge a
// message nobody has seen. A key or click counts only once the window has
// been on screen for acknowledge_delay; browsers guard their prompts the same
// way. Every backend starts the guard when its window first appears and asks
// it before a press may lead to a click.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace forms {

inline constexpr std::chrono::milliseconds acknowledge_delay{500};

// The time stamp the window system puts on its events: milliseconds on the
// server's (or the system's) clock, wrapping around at 2^32 (about 49 days).
using EventTime = std::uint32_t;

class AcknowledgeGuard {
  public:
    // The window first appeared at `time`; later calls change nothing.
    void window_shown(EventTime time);
    bool shown() const { return shown_at_.has_value(); }
    // Whether input stamped `time` may acknowledge: the window has appeared
    // and acknowledge_delay has passed since.
    bool accepts(EventTime time) const;

  private:
    std::optional<EventTime> shown_at_;
};

} // namespace forms
