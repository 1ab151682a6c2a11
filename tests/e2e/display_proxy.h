// A stand-in X display for fault tests: one client connects to it as to any
// display, and everything passes through to a real X server until the test
// cuts the connection at a chosen moment. A real server that goes away
// hangs up both ways at once, and the client finds out by reading; the proxy
// can stop reading from the client while still sending to it, so that the
// client writes to a connection that is gone.
#pragma once

#include "harness/unique_fd.h"

#include <atomic>
#include <string>
#include <thread>

namespace e2e {

// A display number of the test's own: a listening socket under the name
// clients look for, and the lock file that keeps X servers off the number.
class ClaimedDisplay {
  public:
    // Throws std::runtime_error when no number is free.
    ClaimedDisplay();
    ClaimedDisplay(const ClaimedDisplay&) = delete;
    ClaimedDisplay& operator=(const ClaimedDisplay&) = delete;
    ~ClaimedDisplay();

    const std::string& name() const { return name_; } // e.g. ":612"
    int listener() const { return listener_.get(); }

  private:
    std::string name_;
    std::string lock_file_;
    UniqueFd listener_;
};

// A display that takes connections and never says a word: the kernel
// accepts each client on the test's listening socket, and nobody reads what
// the client sends or answers it, as with a server that has hung.
class SilentDisplay {
  public:
    const std::string& display_name() const { return claimed_.name(); }

  private:
    ClaimedDisplay claimed_;
};

class DisplayProxy {
  public:
    // Listens on a free display number and passes one client through to
    // `server_display` (":N"). Throws std::runtime_error when it cannot.
    explicit DisplayProxy(const std::string& server_display);
    DisplayProxy(const DisplayProxy&) = delete;
    DisplayProxy& operator=(const DisplayProxy&) = delete;
    ~DisplayProxy();

    // The DISPLAY value for the client, e.g. ":612".
    const std::string& display_name() const { return claimed_.name(); }
    // Just before the next message from the server is passed on, the
    // client's connection is closed for the client's writes: it reads that
    // message, and whatever it sends in answer finds no reader (EPIPE, and
    // SIGPIPE unless the client ignores it).
    void cut_after_next_message() { cut_requested_ = true; }
    // True once the client's connection has been cut.
    bool cut() const { return cut_done_; }

  private:
    void pass_through(const std::string& server_display);

    ClaimedDisplay claimed_;
    UniqueFd wake_read_;
    UniqueFd wake_write_;
    std::atomic<bool> cut_requested_ = false;
    std::atomic<bool> cut_done_ = false;
    std::thread thread_;
};

} // namespace e2e
