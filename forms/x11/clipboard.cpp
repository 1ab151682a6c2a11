/*
 * Holds CLIPBOARD for one window. The text lives in a SelectionServer, which answers requests and
 * carries transfers, while owned_ follows whether the server still names this window. A
 * before-exit hook, registered for the object's life, hands a still-owned clipboard to the keeper.
 */
#include "forms/x11/clipboard.h"

#include "forms/before_exit.h"
#include "forms/x11/clipboard_keeper.h"

namespace forms::x11 {

ClipboardOwner::ClipboardOwner(::Display* display, ::Window window)
    : display_(display), window_(window), atoms_(display),
      server_(display, atoms_, atoms_.clipboard) {
    set_before_exit([this] { hand_on(); });
}

ClipboardOwner::~ClipboardOwner() {
    // The hook captures this, so it must go with the object.
    set_before_exit(nullptr);
}

bool ClipboardOwner::take(Text text, ::Time time) {
    if (text.empty())
        return false;
    // The text is in place before ownership is claimed, so a request arriving at once is
    // answerable. XSetSelectionOwner reports nothing, hence the read-back.
    server_.set(std::move(text), time);
    XSetSelectionOwner(display_, atoms_.clipboard, window_, time);
    owned_ = XGetSelectionOwner(display_, atoms_.clipboard) == window_;
    if (!owned_)
        server_.set({}, CurrentTime);
    return owned_;
}

bool ClipboardOwner::handle(const XEvent& event) {
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner != window_)
            return false;
        server_.answer(event.xselectionrequest);
        return true;
    case SelectionClear:
        if (event.xselectionclear.window != window_ ||
            event.xselectionclear.selection != atoms_.clipboard)
            return false;
        // Another program copied something: ours is no longer wanted.
        owned_ = false;
        server_.set({}, CurrentTime);
        return true;
    case PropertyNotify:
    case DestroyNotify:
        return server_.handle_transfer(event);
    default:
        return false;
    }
}

void ClipboardOwner::hand_on() {
    if (owned_)
        keep_clipboard_after_exit(display_, atoms_, server_, window_);
}

} // namespace forms::x11
