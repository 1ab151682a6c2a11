/*
 * Answers selection requests for one stored text. convert turns a target atom into a reply, put
 * writes that reply into the requestor's property, and answer sends the SelectionNotify that
 * reports success or refusal. A MULTIPLE request is unpacked into repeated put calls. A reply
 * larger than piece_size_ starts an INCR transfer kept in transfers_, which handle_transfer
 * advances one piece per PropertyDelete until an empty piece closes it. Requests to the other
 * clients' windows are made inside ForeignRequests.
 */
#include "forms/x11/selection_server.h"

#include "forms/text/utf8.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

namespace forms::x11 {
namespace {

// Transfers in progress beyond this are given up, oldest first: a requestor
// that never takes its pieces must not make the server hold texts forever.
constexpr std::size_t max_transfers = 16;

int ignore_error(::Display*, XErrorEvent*) {
    return 0;
}

// Requests to another program's windows, whose errors are expected (the
// window may be gone) and ignored. Errors of our own earlier requests are
// reported as usual before the guard begins.
class ForeignRequests {
  public:
    explicit ForeignRequests(::Display* display) : display_(display) {
        // Syncing first makes the server report errors of our own pending requests to the previous
        // handler, not to ignore_error.
        XSync(display_, False);
        previous_ = XSetErrorHandler(ignore_error);
    }
    ForeignRequests(const ForeignRequests&) = delete;
    ForeignRequests& operator=(const ForeignRequests&) = delete;
    ~ForeignRequests() {
        // Syncing again makes every error of the guarded requests arrive while ignore_error is
        // still installed.
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }

  private:
    ::Display* display_;
    XErrorHandler previous_;
};

// ISO Latin-1, as the STRING target is defined; characters beyond it
// become '?'.
Text latin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = decode_next(utf8, pos);
        // Example: 'é' (U+00E9) stays the single byte 0xE9, while '€' (U+20AC) becomes '?'.
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return Text(std::move(out));
}

struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};

} // namespace

SelectionServer::SelectionServer(::Display* display, const ClipboardAtoms& atoms, ::Atom selection)
    : display_(display), atoms_(atoms), selection_(selection),
      piece_size_(static_cast<std::size_t>(XMaxRequestSize(display)) * 4 - 256) {}

void SelectionServer::set(Text text, ::Time time) {
    text_ = std::move(text);
    time_ = time;
}

std::vector<::Atom> SelectionServer::text_targets() const {
    return {atoms_.utf8_string, atoms_.text_plain_utf8, XA_STRING};
}

std::optional<SelectionServer::Reply> SelectionServer::convert(::Atom target) const {
    if (target == atoms_.targets) {
        Reply reply{XA_ATOM, 32, {}, {}};
        // TARGETS lists every target this server answers, itself included.
        for (::Atom atom : {atoms_.targets, atoms_.timestamp, atoms_.multiple, atoms_.utf8_string,
                            atoms_.text_plain_utf8, atoms_.text, XA_STRING})
            reply.items.push_back(static_cast<long>(atom));
        return reply;
    }
    if (target == atoms_.timestamp)
        return Reply{XA_INTEGER, 32, {static_cast<long>(time_)}, {}};
    // TEXT lets the owner choose the encoding: UTF-8 keeps every character.
    if (target == atoms_.utf8_string || target == atoms_.text)
        return Reply{atoms_.utf8_string, 8, {}, text_};
    if (target == atoms_.text_plain_utf8)
        return Reply{atoms_.text_plain_utf8, 8, {}, text_};
    if (target == XA_STRING)
        return Reply{XA_STRING, 8, {}, latin1(text_.view())};
    return std::nullopt;
}

void SelectionServer::answer(const XSelectionRequestEvent& request) {
    ForeignRequests guard(display_);
    // Clients older than the conventions name no property: use the target.
    const ::Atom property = request.property == None ? request.target : request.property;
    // A request stamped before the selection was taken is refused; CurrentTime always counts as
    // current.
    const bool before_ours = request.time != CurrentTime && request.time < time_;
    bool done = false;
    if (request.selection == selection_ && !text_.empty() && !before_ours) {
        // MULTIPLE needs the requestor's own property to hold its pairs, so a request naming none
        // is refused rather than falling back to the target atom.
        done = request.target == atoms_.multiple
                   ? request.property != None && answer_multiple(request.requestor, property)
                   : put(request.requestor, property, request.target);
    }
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.display = display_;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = done ? property : None;
    notify.xselection.time = request.time;
    // The notice goes out in every case; None as its property tells the requestor that the
    // conversion failed.
    XSendEvent(display_, request.requestor, False, NoEventMask, &notify);
}

bool SelectionServer::put(::Window requestor, ::Atom property, ::Atom target) {
    const std::optional<Reply> reply = convert(target);
    if (!reply)
        return false;
    // Xlib takes format 32 data as an array of long, whatever the size of long.
    if (reply->format == 32) {
        XChangeProperty(display_, requestor, property, reply->type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(reply->items.data()),
                        static_cast<int>(reply->items.size()));
    } else if (reply->bytes.view().size() <= piece_size_) {
        const std::string_view bytes = reply->bytes.view();
        XChangeProperty(display_, requestor, property, reply->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
    } else {
        // Too large for one request: the property gets an INCR marker now, and the bytes follow
        // later.
        start_transfer(requestor, property, *reply);
    }
    return true;
}

// The property holds pairs of a target and the property to put it in; a
// pair that cannot be converted gets None as its property.
bool SelectionServer::answer_multiple(::Window requestor, ::Atom property) {
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // LONG_MAX / 4 asks for the whole property, since its length is counted in 32-bit units.
    if (XGetWindowProperty(display_, requestor, property, 0, LONG_MAX / 4, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success ||
        !data)
        return false;
    const std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    // The pairs of atoms come only as format 32; anything else is refused, and the deleter still
    // frees the data.
    if (format != 32)
        return false;
    long* pairs = reinterpret_cast<long*>(data);
    bool refused = false;
    for (unsigned long i = 0; i + 1 < count; i += 2) {
        const auto target = static_cast<::Atom>(pairs[i]);
        const auto into = static_cast<::Atom>(pairs[i + 1]);
        // A nested MULTIPLE is refused so that the pairs cannot recurse.
        if (into == None || target == atoms_.multiple || !put(requestor, into, target)) {
            pairs[i + 1] = None;
            refused = true;
        }
    }
    // The property is rewritten only when some pair got None, so the requestor can see which
    // conversions failed.
    if (refused)
        XChangeProperty(display_, requestor, property, type, 32, PropModeReplace, data,
                        static_cast<int>(count));
    return true;
}

// The requestor learns the size from an INCR property, then deletes it;
// each deletion asks for the next piece, and an empty piece ends it.
void SelectionServer::start_transfer(::Window requestor, ::Atom property, const Reply& reply) {
    // At the limit, the oldest transfer at the front of the deque is dropped to make room.
    if (transfers_.size() == max_transfers)
        end_transfer(0);
    // The window is watched for deletions, which drive the pieces, and for its destruction, which
    // drops its transfers.
    XSelectInput(display_, requestor, PropertyChangeMask | StructureNotifyMask);
    const long size = static_cast<long>(reply.bytes.view().size());
    XChangeProperty(display_, requestor, property, atoms_.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    // sent starts at 0, and the first piece goes out only when the requestor deletes the INCR
    // property.
    transfers_.push_back({requestor, property, reply.type, reply.bytes, 0});
}

bool SelectionServer::handle_transfer(const XEvent& event) {
    if (event.type == DestroyNotify) {
        bool known = false;
        // Walking backwards keeps the remaining indices valid while every transfer of the
        // destroyed window is erased.
        for (std::size_t i = transfers_.size(); i-- > 0;) {
            if (transfers_[i].requestor == event.xdestroywindow.window) {
                transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
                known = true;
            }
        }
        return known;
    }
    if (event.type != PropertyNotify)
        return false;
    const XPropertyEvent& change = event.xproperty;
    for (std::size_t i = 0; i < transfers_.size(); ++i) {
        Transfer& transfer = transfers_[i];
        // A transfer is known by its window and property together, so one requestor may run
        // several at once.
        if (transfer.requestor != change.window || transfer.property != change.atom)
            continue;
        if (change.state == PropertyDelete) {
            ForeignRequests guard(display_);
            // Checked before sending: once everything has gone, the piece sent now is the empty
            // one that ends the transfer, which is then dropped.
            const bool all_sent = transfer.sent == transfer.bytes.view().size();
            send_next_piece(transfer); // an empty piece once all is sent
            if (all_sent)
                end_transfer(i);
        }
        // Other changes to a watched property, such as the new value our own piece just wrote, are
        // claimed but need nothing.
        return true;
    }
    return false;
}

void SelectionServer::send_next_piece(Transfer& transfer) {
    const std::string_view rest = transfer.bytes.view().substr(transfer.sent);
    // Example: 600000 bytes in 261884-byte pieces go out as 261884, 261884, 76232 and then 0.
    const std::size_t size = std::min(rest.size(), piece_size_);
    XChangeProperty(display_, transfer.requestor, transfer.property, transfer.type, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(rest.data()),
                    static_cast<int>(size));
    transfer.sent += size;
}

void SelectionServer::end_transfer(std::size_t index) {
    const ::Window requestor = transfers_[index].requestor;
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
    const bool still_used =
        std::any_of(transfers_.begin(), transfers_.end(),
                    [&](const Transfer& t) { return t.requestor == requestor; });
    // Input selection is withdrawn only when no other transfer still needs events from that
    // window.
    if (!still_used)
        XSelectInput(display_, requestor, NoEventMask);
}

} // namespace forms::x11
