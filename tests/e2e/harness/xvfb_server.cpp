/*
 * Runs a private Xvfb through spawn_with_test and learns its display number from the -displayfd
 * pipe. The constructor builds Xvfb's arguments from the ScreenConfig and maps the pipe's write
 * end to descriptor 3 in the child. It then blocks in read_display_number until a full line
 * arrives or start_limit passes. stop sends SIGTERM to the group, polls waitpid until exit_limit,
 * then sends SIGKILL and reaps. pid_ of -1 marks a server that is stopped or never started, so the
 * destructor and repeated stop calls do nothing.
 */
#include "xvfb_server.h"

#include "limits.h"
#include "spawn.h"
#include "unique_fd.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// The descriptor number Xvfb is told to write its display number to.
constexpr int display_fd_in_child = 3;

std::runtime_error failure(const std::string& what) {
    return std::runtime_error("Xvfb: " + what);
}

// Reads the display number Xvfb writes once it accepts connections.
std::string read_display_number(const UniqueFd& fd) {
    // One deadline covers all reads, so a trickle of partial reads cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + start_limit;
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            throw failure("no display number within the start limit");
        }
        pollfd waiting{fd.get(), POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the deadline check ends the
        // wait.
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[32];
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // End of file means every write end is closed, and the parent dropped its own, so Xvfb has
        // exited.
        if (n == 0) {
            throw failure("ended before it gave a display number");
        }
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Only the text before the first newline is kept; anything read past it is dropped.
    return text.substr(0, text.find('\n'));
}

} // namespace

XvfbServer::XvfbServer(const ScreenConfig& screen, const std::vector<std::string>& options)
    : screen_(screen) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw failure(std::string("pipe: ") + std::strerror(errno));
    }
    UniqueFd read_end(fds[0]);
    UniqueFd write_end(fds[1]);

    SpawnRequest request;
    // The default screen gives "1280x1024x24"; -nolisten tcp keeps the server to local
    // connections.
    request.argv = {"Xvfb", "-displayfd", std::to_string(display_fd_in_child), "-screen", "0",
                    std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x" +
                        std::to_string(screen.depth),
                    "-nolisten", "tcp",
                    // Keep root properties and state when the last client
                    // leaves.
                    "-noreset"};
    if (screen.physical_dpi > 0) {
        request.argv.insert(request.argv.end(), {"-dpi", std::to_string(screen.physical_dpi)});
    }
    // Caller options come last, after the fixed arguments.
    request.argv.insert(request.argv.end(), options.begin(), options.end());
    request.env = environment_with({});
    // stdin, stdout and stderr go to /dev/null, and the pipe's write end becomes descriptor 3 in
    // the child.
    request.redirects = {{0, -1}, {1, -1}, {2, -1}, {display_fd_in_child, write_end.get()}};
    try {
        // Start errors are rethrown with the "Xvfb: " prefix.
        pid_ = spawn_with_test(request);
    } catch (const std::runtime_error& error) {
        throw failure(error.what());
    }
    write_end.reset(); // only Xvfb writes now; its end closes the pipe on exit
    try {
        // Appending rather than `":" + ...`: GCC 12 gives a false -Wrestrict
        // warning for a literal plus a temporary string.
        display_name_ = std::string(":").append(read_display_number(read_end));
    } catch (...) {
        // A throwing constructor never runs the destructor, so without this stop the server would
        // live on until the test process ends.
        stop();
        throw;
    }
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    if (pid_ <= 0) {
        return;
    }
    kill_group(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + exit_limit;
    int status = 0;
    // 0 means still running; a reaped child or a waitpid error ends the loop.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill_group(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    pid_ = -1;
}

} // namespace e2e
