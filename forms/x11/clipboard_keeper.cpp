// The keeper is a fork of the program that goes on with its X connection:
// the selection moves to the keeper's own window with the time it was first
// taken, so there is no moment at which the clipboard is empty.
#include "forms/x11/clipboard_keeper.h"

#include <X11/Xatom.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace forms::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// How long a clipboard manager may take to save the text before the keeper
// serves it itself.
constexpr std::chrono::seconds manager_limit{5};

int ignore_error(::Display*, XErrorEvent*) {
    return 0;
}

// The display went away: there is nobody left to serve.
int quit_on_lost_display(::Display*) {
    _exit(0);
}

// Lets go of everything the program inherited from its caller: the
// terminal's session, the standard streams, other descriptors and the
// working directory. Only the X connection stays.
void detach(int x_connection) {
    setsid();
    std::signal(SIGHUP, SIG_IGN);
    const int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) {
        if (null >= 0 && null != fd)
            dup2(null, fd);
    }
    if (x_connection > 3)
        close_range(3, static_cast<unsigned>(x_connection) - 1, 0);
    close_range(static_cast<unsigned>(x_connection) + 1, ~0U, 0);
    if (chdir("/") != 0) {
        // Staying in the caller's directory is harmless.
    }
}

// The next event, or nothing once `deadline` has passed.
std::optional<XEvent> next_event(::Display* display, std::optional<Clock::time_point> deadline) {
    while (XPending(display) == 0) {
        int timeout = -1;
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            if (left.count() <= 0)
                return std::nullopt;
            timeout = static_cast<int>(left.count());
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (poll(&connection, 1, timeout) < 0 && errno != EINTR)
            _exit(0);
    }
    XEvent event;
    XNextEvent(display, &event);
    return event;
}

class Keeper {
  public:
    Keeper(::Display* display, const ClipboardAtoms& atoms, SelectionServer& server,
           ::Window window)
        : display_(display), atoms_(atoms), server_(server), window_(window) {}

    [[noreturn]] void run() {
        XSetErrorHandler(ignore_error);
        XSetIOErrorHandler(quit_on_lost_display);
        const long pid = static_cast<long>(getpid());
        XChangeProperty(display_, window_, atoms_.net_wm_pid, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        // Another program may have copied in the meantime.
        if (XGetSelectionOwner(display_, atoms_.clipboard) != window_)
            _exit(0);
        if (XGetSelectionOwner(display_, atoms_.clipboard_manager) != None && saved_by_manager()) {
            finish_transfers();
            _exit(0);
        }
        while (!lost_)
            handle(*next_event(display_, std::nullopt));
        _exit(0);
    }

  private:
    // Asks the clipboard manager to save the text targets and serves its
    // requests until it answers; true when it saved them.
    bool saved_by_manager() {
        const std::vector<::Atom> targets = server_.text_targets();
        std::vector<long> items(targets.begin(), targets.end());
        XChangeProperty(display_, window_, atoms_.saved_targets, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()),
                        static_cast<int>(items.size()));
        XConvertSelection(display_, atoms_.clipboard_manager, atoms_.save_targets,
                          atoms_.saved_targets, window_, CurrentTime);
        const auto deadline = Clock::now() + manager_limit;
        while (!lost_) {
            const std::optional<XEvent> event = next_event(display_, deadline);
            if (!event)
                return false;
            if (event->type == SelectionNotify &&
                event->xselection.selection == atoms_.clipboard_manager)
                return event->xselection.property != None;
            handle(*event);
        }
        return true; // the manager has taken the clipboard over
    }

    // A manager may answer before it has taken every piece of a long text:
    // go on while the pieces keep being taken.
    void finish_transfers() {
        while (server_.transferring()) {
            const std::optional<XEvent> event = next_event(display_, Clock::now() + manager_limit);
            if (!event)
                return;
            handle(*event);
        }
    }

    void handle(const XEvent& event) {
        if (event.type == SelectionRequest) {
            server_.answer(event.xselectionrequest);
        } else if (event.type == SelectionClear &&
                   event.xselectionclear.selection == atoms_.clipboard) {
            lost_ = true;
        } else {
            server_.handle_transfer(event);
        }
    }

    ::Display* display_;
    const ClipboardAtoms& atoms_;
    SelectionServer& server_;
    ::Window window_;
    bool lost_ = false;
};

} // namespace

void keep_clipboard_after_exit(::Display* display, const ClipboardAtoms& atoms,
                               SelectionServer& server, ::Window form_window) {
    // A window nobody sees, which only holds the selection.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const ::Window keeper_window =
        XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
                      CopyFromParent, CWOverrideRedirect, &attributes);
    XSetSelectionOwner(display, atoms.clipboard, keeper_window, server.time());
    XDestroyWindow(display, form_window);
    XFlush(display);
    if (fork() != 0)
        return; // the program itself, or no keeper could start: end as usual
    detach(ConnectionNumber(display));
    Keeper(display, atoms, server, keeper_window).run();
}

} // namespace forms::x11
