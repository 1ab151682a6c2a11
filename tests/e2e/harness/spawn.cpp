/*
 * Starts a program in a process group of its own, with chosen descriptors and environment, and
 * turns a failed exec into an exception in the parent. spawn_with_test copies the request into
 * owned strings, builds null-terminated pointer arrays, opens a close-on-exec pipe and forks; the
 * child runs become, which redirects descriptors and execs. If exec succeeds, the child's copy of
 * the pipe closes and the parent's read sees end of file. If it fails, errno arrives through the
 * pipe instead. kill_group and environment_with support starting and ending such children.
 */
#include "spawn.h"

#include "unique_fd.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {
namespace {

// The pointers point into `strings`, so that vector must outlive the result and must not be
// resized; the trailing null ends the array as exec expects.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& text : strings)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Runs in the child between fork and exec, so it calls only functions that
// are safe there. On failure it reports errno through `report` and ends.
[[noreturn]] void become(pid_t parent, const std::vector<Redirect>& redirects, char** argv,
                         char** envp, int report) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) // the test ended before the line above
        _exit(127);
    // The parent makes the same call, so the group exists whichever process runs first.
    setpgid(0, 0);
    for (const Redirect& redirect : redirects) {
        const int from = redirect.parent_fd >= 0 ? redirect.parent_fd : open("/dev/null", O_RDWR);
        // When the source already has the child's number, dup2 would change nothing and leave any
        // close-on-exec flag set, so the flag is cleared here instead.
        if (from == redirect.child_fd) {
            fcntl(from, F_SETFD, 0); // keep it across exec
            continue;
        }
        // Redirects apply in order, so a later parent_fd equal to an earlier child_fd refers to
        // the replaced descriptor.
        dup2(from, redirect.child_fd);
        if (redirect.parent_fd < 0)
            close(from);
    }
    execvpe(argv[0], argv, envp);
    const int error = errno;
    // Exactly sizeof(int) bytes; the parent treats that count, and only that count, as a failed
    // start.
    [[maybe_unused]] const ssize_t n = write(report, &error, sizeof error);
    _exit(127);
}

} // namespace

pid_t spawn_with_test(const SpawnRequest& request) {
    std::vector<std::string> argv_strings = request.argv;
    std::vector<std::string> env_strings = request.env;
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> envp = pointers(env_strings);
    int fds[2];
    // Close-on-exec makes the child's copies of both ends vanish at a successful exec, which is
    // the signal the parent waits for.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    UniqueFd report_read(fds[0]);
    UniqueFd report_write(fds[1]);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0)
        become(parent, request.redirects, argv.data(), envp.data(), report_write.get());
    // Also from here, so that the group exists before anyone signals it.
    setpgid(pid, pid);
    // The parent's own write end must go, or the read below would never see end of file.
    report_write.reset();
    int error = 0;
    ssize_t n = 0;
    // Blocks until exec succeeds (0 bytes) or the child reports errno, retrying reads interrupted
    // by a signal.
    while ((n = read(report_read.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    // The failed child is killed and reaped before throwing, so no zombie is left behind.
    if (n == static_cast<ssize_t>(sizeof error)) {
        kill_group(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        throw std::runtime_error("cannot start " + request.argv[0] + ": " + std::strerror(error));
    }
    return pid;
}

void kill_group(pid_t child, int signal) {
    // A negative pid addresses the group whose id is `child`; if that call fails, only the single
    // process is signalled.
    if (::kill(-child, signal) != 0)
        ::kill(child, signal);
}

// Every entry whose name matches a change is dropped, then changes containing '=' are appended;
// e.g. {"DISPLAY=:3", "XAUTHORITY"} removes both variables and adds DISPLAY=:3.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    // Without '=', find gives npos and substr keeps the whole string, so "NAME" and "NAME=x" share
    // a name.
    const auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        bool changed = false;
        for (const std::string& change : changes)
            changed = changed || name_of(change) == name_of(text);
        if (!changed)
            env.push_back(text);
    }
    for (const std::string& change : changes) {
        if (change.find('=') != std::string::npos)
            env.push_back(change);
    }
    return env;
}

} // namespace e2e
