// X selections as another program uses them, written apart from the
// program's own code: asking the owner for a target (taking large values in
// pieces, INCR), taking a selection over, and finding who owns one.
#pragma once

#include "limits.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

struct SelectionValue {
    std::string type;        // atom name of the value's type
    int format = 0;          // 8 or 32
    std::string bytes;       // format 8
    std::vector<long> items; // format 32
};

// Asks the owner of `selection` to convert it to `target` and reads the
// answer. Nothing when there is no owner, it refuses, or it does not finish
// within `limit`. `answered`, when given, runs once the owner has answered
// and before the value is taken, which for a long value means before the
// owner has sent its pieces.
std::optional<SelectionValue> read_selection(Display* display, const char* selection,
                                             const char* target,
                                             std::chrono::milliseconds limit = exit_limit,
                                             const std::function<void()>& answered = {});

// Asks for several targets in one request (MULTIPLE): one entry per target,
// in order, empty where the owner refused that target. Nothing at all when
// it refused the whole request or did not answer within `limit`.
std::optional<std::vector<std::optional<SelectionValue>>>
read_multiple(Display* display, const char* selection, const std::vector<std::string>& targets,
              std::chrono::milliseconds limit = exit_limit);

// Asks for `target` and goes away as a requestor whose program died would:
// its window is destroyed just after it asked for the first piece. True
// when the owner had begun to send the value in pieces (INCR).
bool abandon_incremental_read(Display* display, const char* selection, const char* target,
                              std::chrono::milliseconds limit = exit_limit);

// The names of the atoms in a value of type ATOM (as TARGETS answers).
std::vector<std::string> atom_names(Display* display, const SelectionValue& value);

// Waits until someone owns `selection`; false when nobody does in time.
bool wait_for_owner(Display* display, const char* selection,
                    std::chrono::milliseconds limit = exit_limit);

// The process id that the owner's window carries in _NET_WM_PID; 0 when
// there is no owner or it carries none.
pid_t selection_owner_pid(Display* display, const char* selection);

// Takes `selection` for a window of the test's own, as a program does when
// the user copies something else there.
void take_selection(Display* display, const char* selection);

} // namespace e2e
