/*
 * Starts a program with its stdout and stderr on non-blocking pipes and lets a test poll it,
 * collect its output and bound how long it waits. The constructor builds argv and the environment,
 * hands them to spawn_with_test, and keeps only the read ends. The parent's write ends close when
 * the constructor returns, so only the child and whatever it starts still hold them. running(),
 * wait_for_exit() and the text accessors all drain the pipes into the stored strings, so output
 * survives the reaping. A set status_ marks a reaped process, and the destructor kills and reaps
 * only while it is unset.
 */
#include "child_process.h"

#include "limits.h"
#include "spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace e2e {
namespace {

// A pipe whose read end stays with the test and never blocks.
std::pair<UniqueFd, UniqueFd> output_pipe() {
    int fds[2];
    // O_CLOEXEC keeps these descriptors from passing across an exec unless they are redirected.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

// Reads what is there; true once the pipe has ended (no writer is left).
bool read_available(const UniqueFd& fd, std::string& into) {
    // An empty descriptor counts as ended, so output_closed never waits on it.
    if (!fd) {
        return true;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        // Zero means every write end is closed. A negative result, such as EAGAIN when nothing is
        // waiting yet, means the pipe has not ended.
        if (n <= 0) {
            return n == 0;
        }
        into.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

ChildProcess::ChildProcess(const Launch& launch) {
    auto [out_read, out_write] = output_pipe();
    auto [err_read, err_write] = output_pipe();

    SpawnRequest request;
    request.argv.push_back(launch.program);
    request.argv.insert(request.argv.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> changes = launch.environment;
    // Pushed after the caller's changes; a bare "DISPLAY" with no '=' removes the variable.
    changes.push_back(launch.display ? "DISPLAY=" + *launch.display : "DISPLAY");
    request.env = environment_with(changes);
    request.redirects = {{0, -1}, {1, out_write.get()}, {2, err_write.get()}};
    pid_ = spawn_with_test(request);
    // The read ends are stored only after spawning succeeds. If it throws, the locals close all
    // four ends.
    stdout_ = std::move(out_read);
    stderr_ = std::move(err_read);
}

// pid_ becomes -1 in the source, so its destructor's pid_ > 0 test skips the kill.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), status_(other.status_),
      stdout_(std::move(other.stdout_)), stderr_(std::move(other.stderr_)),
      stdout_text_(std::move(other.stdout_text_)), stderr_text_(std::move(other.stderr_text_)) {}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        kill_and_reap();
    }
}

bool ChildProcess::running() {
    if (status_) {
        return false;
    }
    int status = 0;
    // WNOHANG returns 0 while the child runs. Once it is reaped, drain() picks up whatever it
    // wrote before it exited.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = ExitStatus::from_wait_status(status);
        drain();
        return false;
    }
    return true;
}

std::optional<ExitStatus> ChildProcess::wait_for_exit(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Draining each round keeps a full pipe from blocking the child's writes and holding off its
    // end.
    while (running()) {
        drain();
        if (std::chrono::steady_clock::now() >= deadline) {
            // status_ is set by the kill, but the result stays empty because the process did not
            // end by itself.
            kill_and_reap();
            return std::nullopt;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    return status_;
}

bool ChildProcess::output_closed(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool out_ended = false;
    bool err_ended = false;
    for (;;) {
        // The || stops reading a pipe once its end has been seen.
        out_ended = out_ended || read_available(stdout_, stdout_text_);
        err_ended = err_ended || read_available(stderr_, stderr_text_);
        if (out_ended && err_ended) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(poll_interval);
    }
}

const std::string& ChildProcess::stderr_text() {
    drain();
    return stderr_text_;
}

const std::string& ChildProcess::stdout_text() {
    drain();
    return stdout_text_;
}

void ChildProcess::drain() {
    read_available(stdout_, stdout_text_);
    read_available(stderr_, stderr_text_);
}

void ChildProcess::kill_and_reap() {
    kill_group(pid_, SIGKILL);
    int status = 0;
    // Retries only on EINTR; any other failure leaves status at 0.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = ExitStatus::from_wait_status(status);
    drain();
}

} // namespace e2e
