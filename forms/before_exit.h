// Work the toolkit finishes on the way out of a normal end, while its
// window still exists: a backend registers it (for example, handing what the
// user copied to a process that outlives the program), and the program's one
// end path runs it just before the process ends. Only a normal end runs it;
// a fatal error ends without it.
#pragma once

#include <functional>

namespace forms {

// Registers the action, replacing any earlier one; an empty one clears it.
void set_before_exit(std::function<void()> action);

// Runs the registered action once, if there is one.
void run_before_exit();

} // namespace forms
