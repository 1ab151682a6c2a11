// One private connection to the accessibility bus, driven from the
// program's own event loop: libdbus's watches become poll descriptors, the
// bus greeting and the registration with the registry go on without ever
// blocking, and once registered the window's activation and the focus are
// announced. Where the desktop names the bus only on the session bus, the
// link first asks there, without starting anything, and then moves on.
#pragma once

#include "forms/accessibility/atspi/dbus_message.h"
#include "forms/accessibility/atspi/object_server.h"
#include "forms/accessibility/bridge_abi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace forms::accessibility::atspi {

class BusLink {
  public:
    enum class Bus { Accessibility, Session };
    // Joins the bus at `address`: the accessibility bus itself, or the
    // session bus to ask for it. Check connected() afterwards.
    BusLink(const char* address, Bus bus, const BrevonA11yHost& host);
    BusLink(const BusLink&) = delete;
    BusLink& operator=(const BusLink&) = delete;
    ~BusLink();

    bool connected() const { return connection_ != nullptr && !gone_; }
    int watches(pollfd* fds, int capacity) const;
    // Returns false once the bus has gone away.
    bool dispatch(const pollfd* fds, int count);

  private:
    static dbus_bool_t add_watch(DBusWatch* watch, void* self);
    static void remove_watch(DBusWatch* watch, void* self);
    static void toggle_watch(DBusWatch* watch, void* self);
    static dbus_bool_t add_timeout(DBusTimeout* timeout, void* self);
    static void remove_timeout(DBusTimeout* timeout, void* self);
    static DBusHandlerResult filter(DBusConnection* connection, DBusMessage* message, void* self);

    DBusHandlerResult on_message(DBusMessage* message);
    void on_reply(DBusMessage* reply);
    bool open(const char* address);
    void close();
    void on_bus_address(DBusMessage* reply);
    void send(Message message, dbus_uint32_t* serial = nullptr);
    void say_hello();
    void ask_bus_address();
    void embed();
    void announce();
    void emit(const std::string& path, const char* interface, const char* member,
              const char* detail, std::int32_t detail1);

    const BrevonA11yHost& host_;
    ObjectServer objects_;
    ConnectionHandle connection_;
    std::vector<DBusWatch*> watches_;
    dbus_uint32_t hello_serial_ = 0;
    dbus_uint32_t embed_serial_ = 0;
    dbus_uint32_t address_serial_ = 0;
    Bus bus_;
    std::string accessibility_address_; // found on the session bus, to join next
    bool gone_ = false;
};

} // namespace forms::accessibility::atspi
