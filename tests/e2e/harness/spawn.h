// Starting a program that dies with the test: the child runs in a process
// group of its own (so whatever it starts in turn can be ended with it) and
// the kernel sends it SIGKILL when the test process ends, however that ends:
// a failed assertion, an exception, a crash or a kill. A test therefore
// never leaves an X server or a program behind.
#pragma once

#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// One descriptor of the child: `child_fd` becomes a copy of `parent_fd`, or
// /dev/null when `parent_fd` is negative.
struct Redirect {
    int child_fd;
    int parent_fd;
};

struct SpawnRequest {
    std::vector<std::string> argv; // argv[0] is looked up in PATH
    std::vector<std::string> env;  // "NAME=value"
    std::vector<Redirect> redirects;
};

// Throws std::runtime_error, with the reason, when the program cannot be
// started.
pid_t spawn_with_test(const SpawnRequest& request);

// Ends the child's whole process group at once.
void kill_group(pid_t child, int signal);

// The test's environment with the given variables set or replaced; a
// variable given as "NAME" alone is removed.
std::vector<std::string> environment_with(const std::vector<std::string>& changes);

} // namespace e2e
