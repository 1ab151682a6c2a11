// Owning handles for libdbus objects and small helpers to write the few
// AT-SPI value shapes into a message.
#pragma once

#include <dbus/dbus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace forms::accessibility::atspi {

struct UnrefMessage {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, UnrefMessage>;

// Closes a private connection before dropping it, as libdbus requires.
struct CloseConnection {
    void operator()(DBusConnection* connection) const {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
using ConnectionHandle = std::unique_ptr<DBusConnection, CloseConnection>;

inline constexpr const char* object_path_prefix = "/org/a11y/atspi/accessible/";
inline constexpr const char* null_path = "/org/a11y/atspi/null";
inline constexpr const char* registry_name = "org.a11y.atspi.Registry";
inline constexpr const char* root_path = "/org/a11y/atspi/accessible/root";

// Appending fails only when memory runs out; the message then goes out
// short and the caller's library reports it as malformed, which is all a
// reply can do.
inline void append_string(DBusMessageIter* iter, const char* value) {
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &value);
}
inline void append_string(DBusMessageIter* iter, const std::string& value) {
    append_string(iter, value.c_str());
}
inline void append_int(DBusMessageIter* iter, std::int32_t value) {
    dbus_int32_t v = value;
    dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &v);
}
inline void append_uint(DBusMessageIter* iter, std::uint32_t value) {
    dbus_uint32_t v = value;
    dbus_message_iter_append_basic(iter, DBUS_TYPE_UINT32, &v);
}
inline void append_bool(DBusMessageIter* iter, bool value) {
    dbus_bool_t v = value;
    dbus_message_iter_append_basic(iter, DBUS_TYPE_BOOLEAN, &v);
}

// An object reference: the bus name that serves it and its path.
inline void append_reference(DBusMessageIter* iter, const char* bus_name, const std::string& path) {
    DBusMessageIter fields;
    dbus_message_iter_open_container(iter, DBUS_TYPE_STRUCT, nullptr, &fields);
    append_string(&fields, bus_name);
    const char* object_path = path.c_str();
    dbus_message_iter_append_basic(&fields, DBUS_TYPE_OBJECT_PATH, &object_path);
    dbus_message_iter_close_container(iter, &fields);
}

// Opens a variant of the given signature, lets `write` fill it, closes it.
template <typename Write>
void append_variant(DBusMessageIter* iter, const char* signature, Write write) {
    DBusMessageIter inner;
    dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, signature, &inner);
    write(&inner);
    dbus_message_iter_close_container(iter, &inner);
}

inline void append_empty_properties(DBusMessageIter* iter) {
    DBusMessageIter dict;
    dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "{sv}", &dict);
    dbus_message_iter_close_container(iter, &dict);
}

} // namespace forms::accessibility::atspi
