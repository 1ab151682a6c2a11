/*
 * Links the accessibility objects to a D-Bus connection driven by the host's own poll loop.
 * libdbus reports its descriptors through the watch callbacks, and the host polls them through
 * watches(). The host hands the results to dispatch(), which lets libdbus read and write and runs
 * filter() on each message. No call waits for its answer: Hello, GetAddress and Embed are sent
 * with their serials stored, and on_reply takes the next step when each answer arrives. On the
 * session bus that is Hello, GetAddress, then a reconnect; on the accessibility bus it is Hello,
 * Embed, then announce. Any failure sets gone_.
 */
#include "forms/accessibility/atspi/bus_link.h"

#include "forms/accessibility/accessible_tree.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace forms::accessibility::atspi {
namespace {

short poll_events(unsigned int flags) {
    short events = 0;
    if (flags & DBUS_WATCH_READABLE)
        events |= POLLIN;
    if (flags & DBUS_WATCH_WRITABLE)
        events |= POLLOUT;
    return events;
}

unsigned int watch_flags(short revents) {
    unsigned int flags = 0;
    if (revents & POLLIN)
        flags |= DBUS_WATCH_READABLE;
    if (revents & POLLOUT)
        flags |= DBUS_WATCH_WRITABLE;
    if (revents & POLLERR)
        flags |= DBUS_WATCH_ERROR;
    if (revents & (POLLHUP | POLLNVAL))
        flags |= DBUS_WATCH_HANGUP;
    return flags;
}

} // namespace

// The Hello goes out only if the connection opened; its answer arrives later, in dispatch().
BusLink::BusLink(const char* address, Bus bus, const BrevonA11yHost& host)
    : host_(host), objects_(host), bus_(bus) {
    if (open(address))
        say_hello();
}

BusLink::~BusLink() {
    close();
}

bool BusLink::open(const char* address) {
    DBusError error;
    dbus_error_init(&error);
    // Connecting to a local socket does not wait on the other side; the
    // authentication and everything after it go on in dispatch().
    DBusConnection* connection = dbus_connection_open_private(address, &error);
    // The error's text is dropped; a null connection is all that is checked.
    dbus_error_free(&error);
    if (!connection)
        return false;
    connection_.reset(connection);
    // A lost bus must not end the process; the Disconnected signal sets gone_ in on_message
    // instead.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // This link is the data for every callback. If any registration fails, the connection is
    // closed again.
    if (!dbus_connection_set_watch_functions(connection, add_watch, remove_watch, toggle_watch,
                                             this, nullptr) ||
        !dbus_connection_set_timeout_functions(connection, add_timeout, remove_timeout, nullptr,
                                               this, nullptr) ||
        !dbus_connection_add_filter(connection, filter, this, nullptr)) {
        close();
        return false;
    }
    return true;
}

void BusLink::close() {
    if (!connection_)
        return;
    // The filter and the watches are taken off before the connection is released, so libdbus keeps
    // no pointer to this link.
    dbus_connection_remove_filter(connection_.get(), filter, this);
    // Hands back every watch before the connection goes.
    dbus_connection_set_watch_functions(connection_.get(), nullptr, nullptr, nullptr, nullptr,
                                        nullptr);
    watches_.clear();
    connection_.reset();
    // Zeroed serials match no reply, because on_reply requires them to be non-zero, so late
    // answers from the old connection are ignored.
    hello_serial_ = embed_serial_ = address_serial_ = 0;
}

int BusLink::watches(pollfd* fds, int capacity) const {
    int count = 0;
    for (DBusWatch* watch : watches_) {
        // Disabled watches are skipped, and once capacity is reached the remaining watches are
        // skipped as well.
        if (count == capacity || !dbus_watch_get_enabled(watch))
            continue;
        fds[count++] = {dbus_watch_get_unix_fd(watch), poll_events(dbus_watch_get_flags(watch)), 0};
    }
    return count;
}

bool BusLink::dispatch(const pollfd* fds, int count) {
    if (!connected())
        return false;
    for (int i = 0; i < count; ++i) {
        // Only descriptors with events are handled; several watches can share a descriptor, so
        // each one is matched by fd.
        if (fds[i].revents == 0)
            continue;
        // Handling a watch may add or remove others: look each one up anew.
        const std::vector<DBusWatch*> current = watches_;
        for (DBusWatch* watch : current) {
            if (std::find(watches_.begin(), watches_.end(), watch) != watches_.end() &&
                dbus_watch_get_enabled(watch) && dbus_watch_get_unix_fd(watch) == fds[i].fd)
                dbus_watch_handle(watch, watch_flags(fds[i].revents));
        }
    }
    // Runs every queued message through filter() until libdbus reports none remains.
    while (dbus_connection_dispatch(connection_.get()) == DBUS_DISPATCH_DATA_REMAINS)
        ;
    if (!dbus_connection_get_is_connected(connection_.get()))
        gone_ = true;
    // The session bus named the accessibility bus: leave it for that one.
    if (!gone_ && !accessibility_address_.empty()) {
        // Taking the address out first means the switch happens once; the new connection starts
        // over with its own Hello.
        const std::string address = std::exchange(accessibility_address_, {});
        close();
        bus_ = Bus::Accessibility;
        if (open(address.c_str()))
            say_hello();
    }
    // An action a screen reader asked for is given to the host only after dispatching ends,
    // outside any libdbus callback.
    if (const std::optional<std::size_t> node = objects_.take_action())
        host_.do_action(host_.context, *node);
    return connected();
}

dbus_bool_t BusLink::add_watch(DBusWatch* watch, void* self) {
    // Every watch is kept, enabled or not; watches() checks the enabled state at poll time.
    static_cast<BusLink*>(self)->watches_.push_back(watch);
    return TRUE;
}

void BusLink::remove_watch(DBusWatch* watch, void* self) {
    std::vector<DBusWatch*>& watches = static_cast<BusLink*>(self)->watches_;
    // Removes every copy of the watch; the order of the others is kept.
    watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
}

void BusLink::toggle_watch(DBusWatch*, void*) {
    // watches() asks each watch whether it is enabled.
}

// Only calls awaiting a reply use timeouts, and every call of ours is
// answered through the filter by its serial, so none is needed.
dbus_bool_t BusLink::add_timeout(DBusTimeout*, void*) {
    return TRUE;
}
void BusLink::remove_timeout(DBusTimeout*, void*) {}

// No exception may cross libdbus: a failure here ends the link, never the
// program.
DBusHandlerResult BusLink::filter(DBusConnection*, DBusMessage* message, void* self) {
    auto* link = static_cast<BusLink*>(self);
    try {
        return link->on_message(message);
    } catch (...) {
        link->gone_ = true;
        return DBUS_HANDLER_RESULT_HANDLED;
    }
}

DBusHandlerResult BusLink::on_message(DBusMessage* message) {
    const int type = dbus_message_get_type(message);
    // A lost connection ends the link but is not an error for the host.
    if (type == DBUS_MESSAGE_TYPE_SIGNAL &&
        dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) {
        gone_ = true;
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    // Returns and errors answer our own calls; they are matched by serial and always consumed.
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
        on_reply(message);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    // Anything else is a call or a signal for our objects. An empty reply means the objects do not
    // handle it, and libdbus is told so.
    Message reply = objects_.answer(message);
    if (!reply)
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    // The reply is built in any case but sent only when the caller wants one.
    if (!dbus_message_get_no_reply(message))
        send(std::move(reply));
    return DBUS_HANDLER_RESULT_HANDLED;
}

void BusLink::on_reply(DBusMessage* reply) {
    const dbus_uint32_t serial = dbus_message_get_reply_serial(reply);
    const bool failed = dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR;
    if (serial == hello_serial_ && hello_serial_ != 0) {
        const char* name = nullptr;
        // The name from Hello must be set by hand, since dbus_bus_register was not used.
        if (failed ||
            !dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID) ||
            !dbus_bus_set_unique_name(connection_.get(), name)) {
            gone_ = true;
            return;
        }
        // On the session bus the name goes no further; the next step is asking where the
        // accessibility bus is.
        if (bus_ == Bus::Session) {
            ask_bus_address();
            return;
        }
        objects_.set_bus_name(name);
        embed();
    } else if (serial == address_serial_ && address_serial_ != 0) {
        const char* address = nullptr;
        // An empty address counts as a failure too.
        if (failed ||
            !dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) ||
            !*address) {
            gone_ = true;
            return;
        }
        // Only stored here; dispatch() reconnects after its dispatch loop has finished.
        accessibility_address_ = address;
    } else if (serial == embed_serial_ && embed_serial_ != 0) {
        // Without a registry no screen reader finds us: stay a plain window.
        const char* parent_name = nullptr;
        const char* parent_path = nullptr;
        DBusMessageIter iter, fields;
        // The Embed reply must start with a struct, or the link ends.
        if (failed || !dbus_message_iter_init(reply, &iter) ||
            dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRUCT) {
            gone_ = true;
            return;
        }
        dbus_message_iter_recurse(&iter, &fields);
        // The parent is a (name, object path) pair. If either part is missing the parent stays
        // unset, but the link still announces.
        if (dbus_message_iter_get_arg_type(&fields) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&fields, &parent_name);
            if (dbus_message_iter_next(&fields) &&
                dbus_message_iter_get_arg_type(&fields) == DBUS_TYPE_OBJECT_PATH) {
                dbus_message_iter_get_basic(&fields, &parent_path);
                objects_.set_parent(parent_name, parent_path);
            }
        }
        announce();
    }
}

void BusLink::send(Message message, dbus_uint32_t* serial) {
    // A message that could not be built, or a failed send, ends the link; on success libdbus
    // writes the serial through the pointer.
    if (!message || !dbus_connection_send(connection_.get(), message.get(), serial))
        gone_ = true;
}

// The bus's greeting, sent by hand rather than with dbus_bus_register(),
// which would wait for the answer.
void BusLink::say_hello() {
    send(Message(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                              DBUS_INTERFACE_DBUS, "Hello")),
         &hello_serial_);
}

// Asks the session bus where the accessibility bus is, without starting the
// bus launcher when nobody runs it: then no one listens.
void BusLink::ask_bus_address() {
    Message call(dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                              "GetAddress"));
    if (!call) {
        gone_ = true;
        return;
    }
    // With auto-start off, a missing accessibility bus service answers with an error, which
    // on_reply turns into gone_.
    dbus_message_set_auto_start(call.get(), FALSE);
    send(std::move(call), &address_serial_);
}

void BusLink::embed() {
    Message call(
        dbus_message_new_method_call(registry_name, root_path, "org.a11y.atspi.Socket", "Embed"));
    if (!call) {
        gone_ = true;
        return;
    }
    DBusMessageIter iter;
    dbus_message_iter_init_append(call.get(), &iter);
    // Embed carries our root's reference: our unique bus name and root_path.
    append_reference(&iter, objects_.bus_name().c_str(), root_path);
    send(std::move(call), &embed_serial_);
}

// A screen reader announces a window when it is activated and the control
// that takes the focus in it; the window has been on screen all along.
void BusLink::announce() {
    // The host's current snapshot decides which nodes get events; snapshot node i maps to
    // objects_.path_of(i).
    const BrevonA11ySnapshot snapshot = host_.snapshot(host_.context);
    for (std::size_t i = 0; i < snapshot.count; ++i) {
        const BrevonA11yNode& node = snapshot.nodes[i];
        const std::string path = objects_.path_of(i);
        // Activation events for all active nodes go out first, then focus, so the window is
        // announced before the control in it.
        if (has(node.states, State::Active)) {
            emit(path, "org.a11y.atspi.Event.Window", "Activate", "", 0);
            emit(path, "org.a11y.atspi.Event.Object", "StateChanged", "active", 1);
        }
    }
    for (std::size_t i = 0; i < snapshot.count; ++i) {
        if (has(snapshot.nodes[i].states, State::Focused))
            emit(objects_.path_of(i), "org.a11y.atspi.Event.Object", "StateChanged", "focused", 1);
    }
}

void BusLink::emit(const std::string& path, const char* interface, const char* member,
                   const char* detail, std::int32_t detail1) {
    Message signal(dbus_message_new_signal(path.c_str(), interface, member));
    if (!signal) {
        gone_ = true;
        return;
    }
    DBusMessageIter iter;
    dbus_message_iter_init_append(signal.get(), &iter);
    // The event body is the detail string, two ints, a variant holding int 0, and an empty
    // properties map.
    append_string(&iter, detail);
    append_int(&iter, detail1);
    append_int(&iter, 0);
    append_variant(&iter, "i", [](DBusMessageIter* v) { append_int(v, 0); });
    append_empty_properties(&iter);
    send(std::move(signal));
}

} // namespace forms::accessibility::atspi
