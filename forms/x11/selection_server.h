// Serves one text as an X selection to whoever asks: as UTF8_STRING,
// text/plain;charset=utf-8, TEXT and STRING, and the usual TARGETS,
// TIMESTAMP and MULTIPLE. A text larger than one request goes in pieces
// (INCR). The requestors are other programs whose windows may vanish at any
// moment, so a request sent to them may fail; such failures are expected.
#pragma once

#include "forms/text.h"
#include "forms/x11/clipboard_atoms.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace forms::x11 {

class SelectionServer {
  public:
    SelectionServer(::Display* display, const ClipboardAtoms& atoms, ::Atom selection);

    // The text to serve and the time the selection was taken; an empty text
    // refuses every request.
    void set(Text text, ::Time time);
    const Text& text() const { return text_; }
    ::Time time() const { return time_; }
    // The text targets, best first: what a clipboard manager should keep.
    std::vector<::Atom> text_targets() const;

    // Converts the text to the requested target and tells the requestor.
    void answer(const XSelectionRequestEvent& request);
    // Goes on with the pieces of a large text when the requestor has taken
    // the last one, and forgets requestors that have gone. False for any
    // event that is not about a transfer.
    bool handle_transfer(const XEvent& event);
    // Whether a text is still going out in pieces.
    bool transferring() const { return !transfers_.empty(); }

  private:
    struct Reply {
        ::Atom type = None;
        int format = 8;
        std::vector<long> items; // format 32
        Text bytes;              // format 8
    };
    struct Transfer {
        ::Window requestor;
        ::Atom property;
        ::Atom type;
        Text bytes;
        std::size_t sent;
    };

    std::optional<Reply> convert(::Atom target) const;
    bool put(::Window requestor, ::Atom property, ::Atom target);
    bool answer_multiple(::Window requestor, ::Atom property);
    void start_transfer(::Window requestor, ::Atom property, const Reply& reply);
    void send_next_piece(Transfer& transfer);
    void end_transfer(std::size_t index);

    ::Display* display_;
    const ClipboardAtoms& atoms_;
    ::Atom selection_;
    Text text_;
    ::Time time_ = CurrentTime;
    // The most bytes one property change may carry.
    std::size_t piece_size_;
    std::deque<Transfer> transfers_;
};

} // namespace forms::x11
