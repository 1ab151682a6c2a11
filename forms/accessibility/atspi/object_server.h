// The program's accessible objects as AT-SPI serves them: each method call
// on Accessible, Application, Component, Text, Action, Properties or Cache
// answered from the program's current snapshot of its tree.
#pragma once

#include "forms/accessibility/atspi/dbus_message.h"
#include "forms/accessibility/bridge_abi.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace forms::accessibility::atspi {

class ObjectServer {
  public:
    explicit ObjectServer(const BrevonA11yHost& host) : host_(host) {}

    void set_bus_name(std::string name) { bus_name_ = std::move(name); }
    const std::string& bus_name() const { return bus_name_; }
    // Where the registry placed the application: the desktop.
    void set_parent(std::string bus_name, std::string path);

    // The reply to a call for one of our objects, or null when the call is
    // not for us. A bad call gets an error reply, never more.
    Message answer(DBusMessage* call);

    std::string path_of(std::size_t node) const;
    // Set when a call asked for a node's action; the caller carries it out
    // once the reply is on its way.
    std::optional<std::size_t> take_action() { return std::exchange(action_, std::nullopt); }

  private:
    struct Call;
    Message answer_accessible(const Call& call);
    Message answer_application(const Call& call);
    Message answer_component(const Call& call);
    Message answer_text(const Call& call);
    Message answer_action(const Call& call);
    Message answer_properties(const Call& call);
    bool append_property(DBusMessageIter* iter, const Call& call, std::string_view interface,
                         std::string_view property);
    void append_all_properties(DBusMessageIter* dict, const Call& call, std::string_view interface);
    void append_node(DBusMessageIter* iter, std::optional<std::size_t> node) const;
    void append_parent(DBusMessageIter* iter, std::size_t node) const;

    const BrevonA11yHost& host_;
    std::string bus_name_;
    std::string parent_bus_name_ = registry_name;
    std::string parent_path_ = root_path;
    std::int32_t application_id_ = 0;
    std::optional<std::size_t> action_;
};

} // namespace forms::accessibility::atspi
