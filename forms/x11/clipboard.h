// The CLIPBOARD selection of a form's window: taken when the user copies,
// let go when another program takes it, and on a normal end handed to a
// process that outlives the program, so the copy is still there after OK.
#pragma once

#include "forms/text.h"
#include "forms/x11/clipboard_atoms.h"
#include "forms/x11/selection_server.h"

#include <X11/Xlib.h>

namespace forms::x11 {

class ClipboardOwner {
  public:
    // Registers handing the clipboard on as the toolkit's work before exit.
    ClipboardOwner(::Display* display, ::Window window);
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;
    ~ClipboardOwner();

    // Offers `text` on CLIPBOARD from `time`, the time of the user's key
    // press. False when the server gave the selection to no one.
    bool take(Text text, ::Time time);
    // Handles the events of the selection protocols; false for any other.
    bool handle(const XEvent& event);

  private:
    void hand_on();

    ::Display* display_;
    ::Window window_;
    ClipboardAtoms atoms_;
    SelectionServer server_;
    bool owned_ = false;
};

} // namespace forms::x11
