// e2e-clipboard-manager: the smallest clipboard manager, for the tests. It
// owns CLIPBOARD_MANAGER; asked for SAVE_TARGETS, it reads the clipboard's
// text from its owner (the freedesktop clipboard-manager protocol), takes
// the clipboard over and serves the saved text from then on. Like the
// managers of real desktops, it answers SAVE_TARGETS as soon as the owner
// has answered its own request, before a long text has come in pieces, so
// an owner must go on sending until the last piece. Its window carries its
// process id, so a test can tell who serves the text.
#include "harness/selection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

Atom intern(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

void reply(Display* display, const XSelectionRequestEvent& request, Atom property) {
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = property;
    notify.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &notify);
}

} // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "e2e-clipboard-manager: cannot open the display\n");
        return 1;
    }
    const Atom clipboard = intern(display, "CLIPBOARD");
    const Atom manager = intern(display, "CLIPBOARD_MANAGER");
    const Atom save_targets = intern(display, "SAVE_TARGETS");
    const Atom targets = intern(display, "TARGETS");
    const Atom utf8 = intern(display, "UTF8_STRING");
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const long pid = getpid();
    XChangeProperty(display, window, intern(display, "_NET_WM_PID"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XSetSelectionOwner(display, manager, window, CurrentTime);
    XSync(display, False);

    std::string saved;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        const Atom property = request.property == None ? request.target : request.property;
        if (request.selection == manager && request.target == save_targets) {
            bool answered = false;
            const auto text =
                e2e::read_selection(display, "CLIPBOARD", "UTF8_STRING", e2e::exit_limit, [&] {
                    reply(display, request, property);
                    XFlush(display);
                    answered = true;
                });
            if (text) {
                saved = text->bytes;
                XSetSelectionOwner(display, clipboard, window, CurrentTime);
            }
            if (!answered)
                reply(display, request, None);
        } else if (request.selection == clipboard && request.target == targets) {
            const long list[] = {static_cast<long>(targets), static_cast<long>(utf8)};
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list), 2);
            reply(display, request, property);
        } else if (request.selection == clipboard && request.target == utf8) {
            // Xlib sends a large value as one big request; Xvfb takes it.
            XChangeProperty(display, request.requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(saved.data()),
                            static_cast<int>(saved.size()));
            reply(display, request, property);
        } else {
            reply(display, request, None);
        }
        XFlush(display);
    }
}
