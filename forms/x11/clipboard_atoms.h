// The atoms of the clipboard protocols, interned together in one round trip
// the first time the user copies, so a program that never copies pays
// nothing for them.
#pragma once

#include <X11/Xlib.h>

namespace forms::x11 {

struct ClipboardAtoms {
    // Throws when the server does not answer the request.
    explicit ClipboardAtoms(::Display* display);

    ::Atom clipboard;
    ::Atom targets;
    ::Atom timestamp;
    ::Atom multiple;
    ::Atom atom_pair;
    ::Atom incr;
    ::Atom utf8_string;
    ::Atom text_plain_utf8;
    ::Atom text;
    ::Atom clipboard_manager;
    ::Atom save_targets;
    ::Atom net_wm_pid;
    ::Atom saved_targets; // our own property naming the targets to save
};

} // namespace forms::x11
