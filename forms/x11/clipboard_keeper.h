// Keeps what the user copied on the clipboard after the program has ended.
// A small detached process takes over the selection: where the desktop runs
// a clipboard manager it hands the text to it (the freedesktop SAVE_TARGETS
// protocol) and ends; otherwise it serves the text itself until another
// program takes the clipboard or the display goes away. It holds none of
// the caller's standard streams, so `x=$(brevon ...)` returns as soon as the
// program's own process ends, which is at once.
#pragma once

#include "forms/x11/clipboard_atoms.h"
#include "forms/x11/selection_server.h"

#include <X11/Xlib.h>

namespace forms::x11 {

// Moves the selection from `form_window` to a window of its own, takes the
// form's window off the screen and starts the keeper. Returns at once in
// the program's own process, which must then end without another request
// to the server: the connection is the keeper's from here on.
void keep_clipboard_after_exit(::Display* display, const ClipboardAtoms& atoms,
                               SelectionServer& server, ::Window form_window);

} // namespace forms::x11
