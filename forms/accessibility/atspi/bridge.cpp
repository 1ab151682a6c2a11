// The bridge's entry points, looked up by name by the program that loads it.
#include "forms/accessibility/atspi/bus_link.h"
#include "forms/accessibility/bridge_abi.h"

using forms::accessibility::atspi::BusLink;

namespace {

// No exception leaves the library: a failure means no link.
void* open_link(const char* address, BusLink::Bus bus, const BrevonA11yHost* host) {
    // A null address or host gives no link, as does a link that fails to connect; the caller sees
    // only nullptr.
    if (!address || !host)
        return nullptr;
    try {
        auto* link = new BusLink(address, bus, *host);
        // The link is deleted here, so the caller never owns one that did not open.
        if (!link->connected()) {
            delete link;
            return nullptr;
        }
        return link;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

extern "C" {

// Opens directly on the accessibility bus at the given address.
__attribute__((visibility("default"))) void* brevon_a11y_open(const char* address,
                                                              const BrevonA11yHost* host) {
    return open_link(address, BusLink::Bus::Accessibility, host);
}

// Starts on the session bus; the link asks it for the accessibility bus's address and moves there
// later, in dispatch.
__attribute__((visibility("default"))) void*
brevon_a11y_open_via_session(const char* session_address, const BrevonA11yHost* host) {
    return open_link(session_address, BusLink::Bus::Session, host);
}

__attribute__((visibility("default"))) int brevon_a11y_watches(void* bridge, pollfd* fds,
                                                               int capacity) {
    // Fills at most capacity entries and returns how many it filled.
    return static_cast<BusLink*>(bridge)->watches(fds, capacity);
}

__attribute__((visibility("default"))) int brevon_a11y_dispatch(void* bridge, const pollfd* fds,
                                                                int count) {
    try {
        // Returns 1 while the link stays connected, and 0 once it has ended or has thrown.
        return static_cast<BusLink*>(bridge)->dispatch(fds, count) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

__attribute__((visibility("default"))) void brevon_a11y_close(void* bridge) {
    // The destructor closes the connection.
    delete static_cast<BusLink*>(bridge);
}

} // extern "C"
