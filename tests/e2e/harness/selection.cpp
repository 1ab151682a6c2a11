/*
 * Acts as another X client that reads selections. A hidden Requestor window receives the
 * SelectionNotify and PropertyNotify events. convert sends XConvertSelection and waits for the
 * owner's answer. take_value then reads the filled property, following an INCR transfer piece by
 * piece. Every wait polls the event queue against one deadline fixed when the public call starts,
 * so a whole read, with all its pieces, fits in the limit. The file also builds MULTIPLE requests,
 * abandons an INCR read on purpose, and finds or takes a selection's owner.
 */
#include "selection.h"

#include "window_properties.h"

#include <X11/Xatom.h>

#include <climits>
#include <memory>
#include <thread>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

Atom intern(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

std::string atom_name(Display* display, Atom atom) {
    // None is answered locally rather than passed to XGetAtomName.
    if (atom == None)
        return "None";
    char* name = XGetAtomName(display, atom);
    std::string result = name ? name : "";
    XFree(name);
    return result;
}

// A window nobody sees that receives the answers.
class Requestor {
  public:
    explicit Requestor(Display* display) : display_(display) {
        window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        // PropertyChangeMask is what delivers the PropertyNotify events that drive an INCR
        // transfer.
        XSelectInput(display, window_, PropertyChangeMask);
    }
    Requestor(const Requestor&) = delete;
    Requestor& operator=(const Requestor&) = delete;
    ~Requestor() {
        XDestroyWindow(display_, window_);
        // The sync makes sure the destroy has reached the server before the function that owned
        // the Requestor returns.
        XSync(display_, False);
    }
    Window get() const { return window_; }

  private:
    Display* display_;
    Window window_;
};

// Waits for an event of `type` on `window` until `deadline`.
bool next_event(Display* display, Window window, int type, XEvent& event,
                Clock::time_point deadline) {
    for (;;) {
        // Does not block; polling every 2 ms lets the deadline be checked between tries.
        if (XCheckTypedWindowEvent(display, window, type, &event))
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct Piece {
    Atom type = None;
    int format = 0;
    std::string bytes;
    std::vector<long> items;
};

// Reads and deletes the property; its type is None when it does not exist.
Piece take_property(Display* display, Window window, Atom property) {
    Piece piece;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // LONG_MAX / 4 asks for the whole value. Passing True deletes the property as it is read, and
    // that deletion is what asks an INCR owner for its next piece.
    if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, True, AnyPropertyType,
                           &piece.type, &piece.format, &count, &after, &data) != Success)
        return {};
    // Frees the data on every return below.
    const std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
    // A missing property leaves data null with type None.
    if (!data)
        return piece;
    if (piece.format == 8)
        piece.bytes.assign(reinterpret_cast<const char*>(data), count);
    else if (piece.format == 32)
        piece.items.assign(reinterpret_cast<const long*>(data),
                           reinterpret_cast<const long*>(data) + count);
    return piece;
}

// The pieces of an INCR transfer: each new value is read and deleted, which
// asks the owner for the next; an empty piece ends it.
std::optional<Piece> take_increments(Display* display, Window window, Atom property,
                                     Clock::time_point deadline) {
    Piece whole;
    for (;;) {
        XEvent event;
        if (!next_event(display, window, PropertyNotify, event, deadline))
            return std::nullopt;
        // Skips other properties and the PropertyDelete notices that come from this side's own
        // reads.
        if (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue)
            continue;
        Piece piece = take_property(display, window, property);
        if (piece.type == None)
            continue; // a notice of a value already read
        // A zero-length piece is the owner's end marker; the pieces gathered so far are the value.
        if (piece.bytes.empty() && piece.items.empty())
            return whole;
        whole.type = piece.type;
        whole.format = piece.format;
        whole.bytes += piece.bytes;
        whole.items.insert(whole.items.end(), piece.items.begin(), piece.items.end());
    }
}

// Asks the owner and waits for its answer: the property it filled, or None.
Atom convert(Display* display, const Requestor& requestor, const char* selection, Atom target,
             Atom property, Clock::time_point deadline) {
    XConvertSelection(display, intern(display, selection), target, property, requestor.get(),
                      CurrentTime);
    // The flush sends the request before polling starts.
    XFlush(display);
    XEvent notify;
    if (!next_event(display, requestor.get(), SelectionNotify, notify, deadline))
        return None;
    // The owner answers with None when it refuses the target.
    return notify.xselection.property;
}

// The value in `property`, taken in pieces when the owner sends it so.
std::optional<SelectionValue> take_value(Display* display, const Requestor& requestor,
                                         Atom property, Clock::time_point deadline) {
    std::optional<Piece> value = take_property(display, requestor.get(), property);
    // An INCR type means the first read only announced a transfer in pieces. Deleting it above
    // already asked for the first piece.
    if (value->type == intern(display, "INCR"))
        value = take_increments(display, requestor.get(), property, deadline);
    if (!value || value->type == None)
        return std::nullopt;
    return SelectionValue{atom_name(display, value->type), value->format, std::move(value->bytes),
                          std::move(value->items)};
}

} // namespace

std::optional<SelectionValue> read_selection(Display* display, const char* selection,
                                             const char* target, std::chrono::milliseconds limit,
                                             const std::function<void()>& answered) {
    const auto deadline = Clock::now() + limit;
    Requestor requestor(display);
    // The same property name is used for every read; each read goes through its own new Requestor
    // window.
    const Atom property = intern(display, "E2E_SELECTION_VALUE");
    if (convert(display, requestor, selection, intern(display, target), property, deadline) == None)
        return std::nullopt;
    // Runs after the owner has answered but before the property is read and deleted, so an INCR
    // owner has not yet been asked for any piece.
    if (answered)
        answered();
    return take_value(display, requestor, property, deadline);
}

std::optional<std::vector<std::optional<SelectionValue>>>
read_multiple(Display* display, const char* selection, const std::vector<std::string>& targets,
              std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    Requestor requestor(display);
    const Atom pairs_property = intern(display, "E2E_MULTIPLE_PAIRS");
    std::vector<long> pairs;
    // Each pair is a target atom and a property of its own. Targets {"UTF8_STRING", "TARGETS"}
    // give [UTF8_STRING, E2E_MULTIPLE_0, TARGETS, E2E_MULTIPLE_1].
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string property = "E2E_MULTIPLE_" + std::to_string(i);
        pairs.push_back(static_cast<long>(intern(display, targets[i].c_str())));
        pairs.push_back(static_cast<long>(intern(display, property.c_str())));
    }
    XChangeProperty(display, requestor.get(), pairs_property, intern(display, "ATOM_PAIR"), 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(pairs.data()),
                    static_cast<int>(pairs.size()));
    // The whole request counts as accepted only when the owner names the pairs property back.
    if (convert(display, requestor, selection, intern(display, "MULTIPLE"), pairs_property,
                deadline) != pairs_property)
        return std::nullopt;
    // The owner writes None over the property of each pair it refused.
    const Piece answered = take_property(display, requestor.get(), pairs_property);
    // A reply of a different length cannot be matched pair by pair.
    if (answered.items.size() != pairs.size())
        return std::nullopt;
    std::vector<std::optional<SelectionValue>> values;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Odd slots hold the properties; even slots hold the targets.
        const auto property = static_cast<Atom>(answered.items[2 * i + 1]);
        values.push_back(property == None ? std::nullopt
                                          : take_value(display, requestor, property, deadline));
    }
    return values;
}

bool abandon_incremental_read(Display* display, const char* selection, const char* target,
                              std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    Requestor requestor(display);
    const Atom property = intern(display, "E2E_SELECTION_VALUE");
    if (convert(display, requestor, selection, intern(display, target), property, deadline) == None)
        return false;
    // Taking the INCR property asks for the first piece; the window goes at
    // once, so the owner writes to a window that is gone.
    return take_property(display, requestor.get(), property).type == intern(display, "INCR");
}

std::vector<std::string> atom_names(Display* display, const SelectionValue& value) {
    std::vector<std::string> names;
    for (const long item : value.items)
        names.push_back(atom_name(display, static_cast<Atom>(item)));
    return names;
}

bool wait_for_owner(Display* display, const char* selection, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    // Polls, because no event reports a new owner to this client.
    while (XGetSelectionOwner(display, intern(display, selection)) == None) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(poll_interval);
    }
    return true;
}

pid_t selection_owner_pid(Display* display, const char* selection) {
    const Window owner = XGetSelectionOwner(display, intern(display, selection));
    if (owner == None)
        return 0;
    const std::vector<long> pid = cardinal_property(display, owner, "_NET_WM_PID");
    // Only the first value of the property is used.
    return pid.empty() ? 0 : static_cast<pid_t>(pid.front());
}

void take_selection(Display* display, const char* selection) {
    // The window stays for the rest of the connection, as the owner must.
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, intern(display, selection), window, CurrentTime);
    // The sync makes sure the server has recorded the new owner before the call returns, so a
    // later check sees it.
    XSync(display, False);
}

} // namespace e2e
