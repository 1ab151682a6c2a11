#include "forms/x11/display_opening.h"

#include <csetjmp>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace forms::x11 {
namespace {

// Where the timer's signal returns to when the server has not answered. Only
// C code (the X libraries, waiting on the socket) runs between the jump's
// start and its target, so no destructor is skipped.
sigjmp_buf answer_timeout;

void on_answer_timeout(int) {
    siglongjmp(answer_timeout, 1);
}

// Runs XOpenDisplay and a first round trip under a timer. False when the
// timer went off first; `display` may then hold a connection in mid-request,
// which must not be used or closed.
bool open_within(std::chrono::seconds limit, ::Display* volatile& display) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = on_answer_timeout;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previous);
    volatile bool answered = false;
    if (sigsetjmp(answer_timeout, 1) == 0) {
        alarm(static_cast<unsigned>(limit.count()));
        display = XOpenDisplay(nullptr);
        if (display)
            XSync(display, False);
        answered = true;
    }
    alarm(0);
    sigaction(SIGALRM, &previous, nullptr);
    return answered;
}

// Standard error sent into a pipe while the X libraries open the display:
// what they print there is the server's reason for refusing. The pipe does
// not block, so a long text cannot stall them.
class CapturedStderr {
  public:
    CapturedStderr() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        dup2(fds[1], STDERR_FILENO);
        close(fds[1]);
        read_end_ = fds[0];
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;
    ~CapturedStderr() { restore(); }

    // Puts standard error back and returns what was written meanwhile.
    std::string restore() {
        std::string text;
        if (read_end_ < 0)
            return text;
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        } else {
            close(STDERR_FILENO); // there was none to begin with
        }
        char buffer[512];
        ssize_t n = 0;
        while ((n = read(read_end_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        close(read_end_);
        read_end_ = -1;
        return text;
    }

  private:
    int saved_ = -1;
    int read_end_ = -1;
};

// The server's reason on one line: its lines joined, blanks at the ends cut.
std::string one_line(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ')
                line += "; ";
        } else {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';'))
        line.pop_back();
    return line;
}

void write_stderr(const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

OpenedDisplay open_display(std::chrono::seconds limit) {
    CapturedStderr captured;
    ::Display* volatile display = nullptr;
    const bool answered = open_within(limit, display);
    const std::string printed = captured.restore();
    if (!answered) {
        return {nullptr,
                "the X server did not answer within " + std::to_string(limit.count()) + " seconds"};
    }
    if (!display)
        return {nullptr, one_line(printed)};
    // Opened after all: whatever was printed is not ours to hide.
    write_stderr(printed);
    return {display, {}};
}

} // namespace forms::x11
