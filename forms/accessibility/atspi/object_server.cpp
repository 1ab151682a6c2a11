/*
 * Answers AT-SPI method calls for the objects in the host's accessible tree. answer() takes a
 * libdbus message and, for a method call under the object path prefix, finds the node in a fresh
 * host snapshot whose id matches the path's tail. It bundles that node into a Call and passes it
 * to the handler for the requested interface. Each handler returns a finished reply or error;
 * answer() returns null for messages this server does not serve. Node 0 acts as the application
 * object and every other node as a component. The state kept between calls includes the parent
 * reference from set_parent, the application id the registry writes, and the node of the last
 * DoAction.
 */
#include "forms/accessibility/atspi/object_server.h"

#include "forms/accessibility/accessible_tree.h"
#include "forms/accessibility/text_units.h"
#include "forms/text/utf8.h"

#include <array>
#include <clocale>
#include <cstring>
#include <utility>
#include <vector>

namespace forms::accessibility::atspi {
namespace {

// Interface names compared against the message header; each is built from a literal, so its data()
// can also be appended as a NUL-terminated string.
constexpr std::string_view accessible_interface = "org.a11y.atspi.Accessible";
constexpr std::string_view application_interface = "org.a11y.atspi.Application";
constexpr std::string_view component_interface = "org.a11y.atspi.Component";
constexpr std::string_view text_interface = "org.a11y.atspi.Text";
constexpr std::string_view action_interface = "org.a11y.atspi.Action";
constexpr std::string_view properties_interface = "org.freedesktop.DBus.Properties";
constexpr std::string_view cache_interface = "org.a11y.atspi.Cache";
// The cache object lives outside the accessible prefix, so answer() checks for it before the
// prefix test.
constexpr const char* cache_path = "/org/a11y/atspi/cache";

// The number is what GetRole sends and the name is what GetRoleName and GetLocalizedRoleName send.
struct RoleInfo {
    std::uint32_t number;
    const char* name;
};

// The protocol's role numbers and names.
RoleInfo role_info(std::uint32_t role) {
    // Any role value outside the four handled cases falls through to number 0, named "invalid".
    switch (static_cast<Role>(role)) {
    case Role::Application:
        return {75, "application"};
    case Role::Alert:
        return {2, "alert"};
    case Role::Label:
        return {29, "label"};
    case Role::PushButton:
        return {43, "push button"};
    }
    return {0, "invalid"};
}

// The protocol's state numbers, bit positions in a two-word set.
constexpr std::array<std::pair<State, unsigned>, 10> state_bits{{
    {State::Active, 1},
    {State::Enabled, 8},
    {State::Focusable, 11},
    {State::Focused, 12},
    {State::MultiLine, 17},
    {State::Sensitive, 24},
    {State::Showing, 25},
    {State::Visible, 30},
    {State::IsDefault, 39},
    {State::ReadOnly, 43},
}};

// The protocol's coordinate types.
enum CoordType : std::uint32_t { Screen = 0, Window = 1, Parent = 2 };

// libdbus getters return null for absent header fields; mapping null to an empty view lets the
// comparisons below fail instead of dereferencing null.
std::string_view view_of(const char* text) {
    return text ? std::string_view(text) : "";
}

// The error message replies to `call`, so libdbus ties it to the call's serial for the client to
// match.
Message error_reply(DBusMessage* call, const char* name, const char* text) {
    return Message(dbus_message_new_error(call, name, text));
}

Message invalid_args(DBusMessage* call) {
    return error_reply(call, DBUS_ERROR_INVALID_ARGS, "invalid arguments");
}

Message unknown_method(DBusMessage* call) {
    return error_reply(call, DBUS_ERROR_UNKNOWN_METHOD, "no such method");
}

// Points `iter` at the reply's body only when the reply was allocated; callers append through
// `iter` afterwards.
Message new_reply(DBusMessage* call, DBusMessageIter* iter) {
    Message reply(dbus_message_new_method_return(call));
    if (reply)
        dbus_message_iter_init_append(reply.get(), iter);
    return reply;
}

// Reads exactly one INT32 argument; a missing argument or another type makes dbus_message_get_args
// fail and leaves `a` untouched.
bool read_ints(DBusMessage* call, std::int32_t& a) {
    dbus_int32_t x = 0;
    if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_INT32, &x, DBUS_TYPE_INVALID))
        return false;
    a = x;
    return true;
}

// Granularity from GetStringAtOffset: 0 maps to character, 1 to word, and every other value,
// sentence and paragraph included, falls back to line.
TextUnit unit_of_granularity(std::uint32_t granularity) {
    // char, word, sentence, line, paragraph
    return granularity == 0   ? TextUnit::Character
           : granularity == 1 ? TextUnit::Word
                              : TextUnit::Line;
}

// Boundary type from the older offset calls: 0 maps to character, 1 and 2 (word start, word end)
// to word, and 3 and above to line.
TextUnit unit_of_boundary(std::uint32_t boundary) {
    // char, word start, word end, sentence start, sentence end, line start, line end
    return boundary == 0 ? TextUnit::Character : boundary <= 2 ? TextUnit::Word : TextUnit::Line;
}

} // namespace

// One resolved call: the message, the snapshot it was resolved against, the node's index in that
// snapshot, and the member name. Handlers read everything through it, so one call sees a single
// tree.
struct ObjectServer::Call {
    DBusMessage* message;
    BrevonA11ySnapshot snapshot;
    std::size_t node;
    std::string_view member;

    // answer() builds a Call from an index it found below snapshot.count, so this indexing stays
    // in range for those calls.
    const BrevonA11yNode& at() const { return snapshot.nodes[node]; }
    // The text is taken by its stored length rather than up to a NUL.
    std::string_view text() const { return std::string_view(at().text, at().text_size); }
    // Children are found by scanning every node for a parent field equal to this index, so they
    // come back in snapshot order, and each call costs a full pass.
    std::vector<std::size_t> children() const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < snapshot.count; ++i) {
            if (snapshot.nodes[i].parent == static_cast<std::int32_t>(node))
                found.push_back(i);
        }
        return found;
    }
};

// Node 0 reports this reference as its parent; it is supplied from outside rather than taken from
// the snapshot.
void ObjectServer::set_parent(std::string bus_name, std::string path) {
    parent_bus_name_ = std::move(bus_name);
    parent_path_ = std::move(path);
}

// Takes its own snapshot to look up the id; an index at or past its count gives the null path
// instead of an out-of-range read.
std::string ObjectServer::path_of(std::size_t node) const {
    const BrevonA11ySnapshot snapshot = host_.snapshot(host_.context);
    return node < snapshot.count ? object_path_prefix + std::string(snapshot.nodes[node].id)
                                 : std::string(null_path);
}

// Nodes are referenced under this server's bus name; an empty optional becomes the protocol's null
// object.
void ObjectServer::append_node(DBusMessageIter* iter, std::optional<std::size_t> node) const {
    append_reference(iter, bus_name_.c_str(), node ? path_of(*node) : std::string(null_path));
}

// Node 0, the application, points at the reference stored by set_parent; any other node points at
// its snapshot parent index.
void ObjectServer::append_parent(DBusMessageIter* iter, std::size_t node) const {
    const BrevonA11ySnapshot snapshot = host_.snapshot(host_.context);
    if (node == 0)
        append_reference(iter, parent_bus_name_.c_str(), parent_path_);
    else
        append_node(iter, static_cast<std::size_t>(snapshot.nodes[node].parent));
}

// For a path under the prefix the remainder is the node id, so "/org/a11y/atspi/accessible/root"
// looks for a node whose id is "root". Non-calls and other paths return null and are left to the
// caller.
Message ObjectServer::answer(DBusMessage* message) {
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL)
        return nullptr;
    const std::string_view path = view_of(dbus_message_get_path(message));
    const std::string_view interface = view_of(dbus_message_get_interface(message));
    const std::string_view member = view_of(dbus_message_get_member(message));
    if (path == cache_path && interface == cache_interface && member == "GetItems") {
        // Nothing is cached up front: a client asks for what it needs.
        DBusMessageIter iter, items;
        Message reply = new_reply(message, &iter);
        // Always an empty array of the cache item signature.
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)", &items);
        dbus_message_iter_close_container(&iter, &items);
        return reply;
    }
    if (!path.starts_with(object_path_prefix))
        return nullptr;
    // One snapshot per call, copied into the Call, so every handler for this call reads the same
    // tree.
    const BrevonA11ySnapshot snapshot = host_.snapshot(host_.context);
    const std::string_view id = path.substr(std::strlen(object_path_prefix));
    // The first node whose id matches wins; a later node with a duplicate id is never reached.
    for (std::size_t i = 0; i < snapshot.count; ++i) {
        if (id != snapshot.nodes[i].id)
            continue;
        const Call call{message, snapshot, i, member};
        // Dispatch also checks capability: Application only on node 0, Component only on other
        // nodes, Text only where the node has text, Action only where it has an action. Anything
        // else, including an empty interface, gets UnknownMethod.
        if (interface == accessible_interface)
            return answer_accessible(call);
        if (interface == application_interface && i == 0)
            return answer_application(call);
        if (interface == component_interface && i != 0)
            return answer_component(call);
        if (interface == text_interface && call.at().text)
            return answer_text(call);
        if (interface == action_interface && call.at().action)
            return answer_action(call);
        if (interface == properties_interface)
            return answer_properties(call);
        return unknown_method(message);
    }
    // The path had the prefix but no node carries that id.
    return error_reply(message, DBUS_ERROR_UNKNOWN_OBJECT, "no such object");
}

Message ObjectServer::answer_accessible(const Call& call) {
    DBusMessageIter iter;
    const std::string_view m = call.member;
    // The argument is read before any reply exists; a negative or too large index answers with the
    // null reference rather than an error.
    if (m == "GetChildAtIndex") {
        std::int32_t index = 0;
        if (!read_ints(call.message, index))
            return invalid_args(call.message);
        const std::vector<std::size_t> children = call.children();
        Message reply = new_reply(call.message, &iter);
        append_node(&iter, index >= 0 && static_cast<std::size_t>(index) < children.size()
                               ? std::optional(children[static_cast<std::size_t>(index)])
                               : std::nullopt);
        return reply;
    }
    // The remaining members take no arguments, so the reply is built first and each branch fills
    // it.
    Message reply = new_reply(call.message, &iter);
    if (m == "GetChildren") {
        DBusMessageIter list;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "(so)", &list);
        for (std::size_t child : call.children())
            append_node(&list, child);
        dbus_message_iter_close_container(&iter, &list);
    } else if (m == "GetIndexInParent") {
        // Stays -1 for node 0, which has no parent in the snapshot, and for a node missing from
        // its parent's child list.
        std::int32_t index = -1;
        if (call.node != 0) {
            const Call parent{call.message, call.snapshot,
                              static_cast<std::size_t>(call.at().parent), m};
            const std::vector<std::size_t> siblings = parent.children();
            // Position among the parent's children in snapshot order; for example, the second node
            // whose parent is that index gets 1.
            for (std::size_t i = 0; i < siblings.size(); ++i) {
                if (siblings[i] == call.node)
                    index = static_cast<std::int32_t>(i);
            }
        }
        append_int(&iter, index);
    } else if (m == "GetRelationSet") {
        DBusMessageIter list;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "(ua(so))", &list);
        dbus_message_iter_close_container(&iter, &list);
    } else if (m == "GetRole") {
        append_uint(&iter, role_info(call.at().role).number);
    } else if (m == "GetRoleName" || m == "GetLocalizedRoleName") {
        append_string(&iter, role_info(call.at().role).name);
    } else if (m == "GetState") {
        // States become a two-word bitset: bit b lands in word b/32 at position b%32, so Focused
        // (12) sets 1<<12 in word 0 and IsDefault (39) sets 1<<7 in word 1.
        std::array<std::uint32_t, 2> words{};
        for (const auto& [state, bit] : state_bits) {
            if (has(call.at().states, state))
                words[bit / 32] |= 1u << (bit % 32);
        }
        DBusMessageIter list;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "u", &list);
        for (std::uint32_t word : words)
            append_uint(&list, word);
        dbus_message_iter_close_container(&iter, &list);
    } else if (m == "GetAttributes") {
        DBusMessageIter dict;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "{ss}", &dict);
        dbus_message_iter_close_container(&iter, &dict);
    } else if (m == "GetApplication") {
        // Every object names node 0 as its application.
        append_node(&iter, 0);
    } else if (m == "GetInterfaces") {
        // The list mirrors the capability checks in answer(), so a client only sees interfaces
        // that will dispatch.
        DBusMessageIter list;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "s", &list);
        append_string(&list, accessible_interface.data());
        if (call.node == 0)
            append_string(&list, application_interface.data());
        else
            append_string(&list, component_interface.data());
        if (call.at().text)
            append_string(&list, text_interface.data());
        if (call.at().action)
            append_string(&list, action_interface.data());
        dbus_message_iter_close_container(&iter, &list);
    } else {
        return unknown_method(call.message);
    }
    return reply;
}

Message ObjectServer::answer_application(const Call& call) {
    DBusMessageIter iter;
    if (call.member == "GetLocale") {
        Message reply = new_reply(call.message, &iter);
        // Reports the current LC_MESSAGES locale, or "C" when setlocale returns null.
        const char* locale = std::setlocale(LC_MESSAGES, nullptr);
        append_string(&iter, locale ? locale : "C");
        return reply;
    }
    if (call.member == "GetApplicationBusAddress") {
        // The objects are served on the accessibility bus itself.
        Message reply = new_reply(call.message, &iter);
        append_string(&iter, "");
        return reply;
    }
    return unknown_method(call.message);
}

Message ObjectServer::answer_component(const Call& call) {
    const BrevonA11yNode& node = call.at();
    // Defaults to window coordinates, which members that read no coordinate type, such as GetSize
    // and GetLayer, keep.
    std::uint32_t coord = Window;
    dbus_int32_t x = 0, y = 0;
    const std::string_view m = call.member;
    // Point queries read x, y and a coordinate type, and extent queries read only the type; for
    // other members x and y stay 0.
    const bool at_point = m == "Contains" || m == "GetAccessibleAtPoint";
    if (at_point &&
        !dbus_message_get_args(call.message, nullptr, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y,
                               DBUS_TYPE_UINT32, &coord, DBUS_TYPE_INVALID))
        return invalid_args(call.message);
    if ((m == "GetExtents" || m == "GetPosition") &&
        !dbus_message_get_args(call.message, nullptr, DBUS_TYPE_UINT32, &coord, DBUS_TYPE_INVALID))
        return invalid_args(call.message);
    // Positions within the window; on the screen they move by the window's
    // origin. The window's parent is the application, so its "parent"
    // coordinates are the screen's.
    int origin_x = 0, origin_y = 0;
    // Example: a node at (10, 20) in a window whose origin is (100, 200) reports (110, 220) for
    // Screen and (10, 20) for Window. Parent adds the origin only for direct children of node 0.
    if (coord == Screen || (coord == Parent && node.parent == 0))
        host_.window_origin(host_.context, &origin_x, &origin_y);
    const int left = node.x + origin_x;
    const int top = node.y + origin_y;
    // The hit test uses the same shifted space as left and top; the rectangle is half-open, so a
    // point on the right or bottom edge is outside.
    const auto inside = [&](const BrevonA11yNode& n) {
        return x >= n.x + origin_x && y >= n.y + origin_y && x < n.x + origin_x + n.width &&
               y < n.y + origin_y + n.height;
    };
    DBusMessageIter iter;
    Message reply = new_reply(call.message, &iter);
    if (m == "Contains") {
        append_bool(&iter, inside(node));
    } else if (m == "GetAccessibleAtPoint") {
        std::optional<std::size_t> found;
        // Only direct children are tested. When several contain the point, the last in snapshot
        // order wins; no match yields the null reference.
        for (std::size_t child : call.children()) {
            if (inside(call.snapshot.nodes[child]))
                found = child;
        }
        append_node(&iter, found);
    } else if (m == "GetExtents") {
        DBusMessageIter box;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_STRUCT, nullptr, &box);
        for (int value : {left, top, static_cast<int>(node.width), static_cast<int>(node.height)})
            append_int(&box, value);
        dbus_message_iter_close_container(&iter, &box);
    } else if (m == "GetPosition") {
        append_int(&iter, left);
        append_int(&iter, top);
    } else if (m == "GetSize") {
        append_int(&iter, node.width);
        append_int(&iter, node.height);
    } else if (m == "GetLayer") {
        append_uint(&iter, node.parent == 0 ? 7 : 3); // window, widget
    } else if (m == "GetMDIZOrder") {
        dbus_int16_t order = 0;
        dbus_message_iter_append_basic(&iter, DBUS_TYPE_INT16, &order);
    } else if (m == "GrabFocus") {
        // Focus is not moved here; the reply reports whether the node already has the Focused
        // state.
        append_bool(&iter, has(node.states, State::Focused));
    } else if (m == "GetAlpha") {
        double alpha = 1.0;
        dbus_message_iter_append_basic(&iter, DBUS_TYPE_DOUBLE, &alpha);
    } else {
        return unknown_method(call.message);
    }
    return reply;
}

Message ObjectServer::answer_text(const Call& call) {
    const std::string_view text = call.text();
    // Offsets in the text calls are measured against this count, the same value CharacterCount
    // reports.
    const std::size_t count = character_count(text);
    const std::string_view m = call.member;
    DBusMessageIter iter;
    if (m == "GetText") {
        dbus_int32_t start = 0, end = 0;
        if (!dbus_message_get_args(call.message, nullptr, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32,
                                   &end, DBUS_TYPE_INVALID))
            return invalid_args(call.message);
        Message reply = new_reply(call.message, &iter);
        append_string(&iter, std::string(slice(text, clamp_range(count, start, end))));
        return reply;
    }
    if (m == "GetCharacterAtOffset") {
        std::int32_t offset = 0;
        if (!read_ints(call.message, offset))
            return invalid_args(call.message);
        Message reply = new_reply(call.message, &iter);
        // Takes the one-unit range at the offset; the 1L literal widens the addition, so an offset
        // of INT32_MAX does not overflow. A negative offset or empty slice answers 0; otherwise
        // the reply is the value decode_next reads from the slice.
        const std::string_view c = slice(text, clamp_range(count, offset, offset + 1L));
        std::size_t pos = 0;
        append_int(&iter,
                   offset < 0 || c.empty() ? 0 : static_cast<std::int32_t>(decode_next(c, pos)));
        return reply;
    }
    const bool string_at = m == "GetStringAtOffset";
    if (string_at || m == "GetTextAtOffset" || m == "GetTextBeforeOffset" ||
        m == "GetTextAfterOffset") {
        dbus_int32_t offset = 0;
        dbus_uint32_t kind = 0;
        if (!dbus_message_get_args(call.message, nullptr, DBUS_TYPE_INT32, &offset,
                                   DBUS_TYPE_UINT32, &kind, DBUS_TYPE_INVALID))
            return invalid_args(call.message);
        const TextUnit unit = string_at ? unit_of_granularity(kind) : unit_of_boundary(kind);
        // A negative offset stands for the end of the text.
        const std::size_t at = offset < 0 ? count : static_cast<std::size_t>(offset);
        CharacterRange range = unit_at(text, at, unit);
        // Before gives the unit that holds the position just before the current unit's start, or
        // an empty range when that start is 0. After gives the unit found at the current unit's
        // end.
        if (m == "GetTextBeforeOffset")
            range = range.start == 0 ? CharacterRange{} : unit_at(text, range.start - 1, unit);
        else if (m == "GetTextAfterOffset")
            range = unit_at(text, range.end, unit);
        Message reply = new_reply(call.message, &iter);
        append_string(&iter, std::string(slice(text, range)));
        // The string is followed by its start and end offsets, in the same units the caller
        // passed.
        append_int(&iter, static_cast<std::int32_t>(range.start));
        append_int(&iter, static_cast<std::int32_t>(range.end));
        return reply;
    }
    Message reply = new_reply(call.message, &iter);
    if (m == "GetNSelections") {
        append_int(&iter, 0);
    } else if (m == "GetDefaultAttributes" || m == "GetAttributes") {
        DBusMessageIter dict;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "{ss}", &dict);
        dbus_message_iter_close_container(&iter, &dict);
        // GetAttributes also states the run the empty attribute set covers, which is the whole
        // text from 0 to count.
        if (m == "GetAttributes") {
            append_int(&iter, 0);
            append_int(&iter, static_cast<std::int32_t>(count));
        }
    } else if (m == "GetAttributeValue") {
        append_string(&iter, "");
    } else {
        return unknown_method(call.message);
    }
    return reply;
}

Message ObjectServer::answer_action(const Call& call) {
    const char* name = call.at().action;
    const std::string_view m = call.member;
    DBusMessageIter iter;
    if (m == "GetActions") {
        Message reply = new_reply(call.message, &iter);
        DBusMessageIter list, action;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "(sss)", &list);
        dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &action);
        append_string(&action, name);
        append_string(&action, "");
        append_string(&action, "");
        dbus_message_iter_close_container(&list, &action);
        dbus_message_iter_close_container(&iter, &list);
        return reply;
    }
    // Each node carries at most one action, so only index 0 is accepted; any other index, or a
    // missing argument, gets InvalidArgs.
    std::int32_t index = -1;
    if (!read_ints(call.message, index))
        return invalid_args(call.message);
    if (index != 0)
        return invalid_args(call.message);
    Message reply = new_reply(call.message, &iter);
    if (m == "GetName" || m == "GetLocalizedName") {
        append_string(&iter, name);
    } else if (m == "GetDescription" || m == "GetKeyBinding") {
        append_string(&iter, "");
    } else if (m == "DoAction") {
        append_bool(&iter, true);
        // The action is not run here: the node is recorded in action_ and the reply is always
        // true.
        action_ = call.node;
    } else {
        return unknown_method(call.message);
    }
    return reply;
}

Message ObjectServer::answer_properties(const Call& call) {
    const char* interface = nullptr;
    const char* property = nullptr;
    DBusMessageIter iter;
    if (call.member == "Get") {
        if (!dbus_message_get_args(call.message, nullptr, DBUS_TYPE_STRING, &interface,
                                   DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID))
            return invalid_args(call.message);
        Message reply = new_reply(call.message, &iter);
        // For an unknown property, the reply built above is dropped and an UnknownProperty error
        // takes its place.
        if (!append_property(&iter, call, interface, property))
            return error_reply(call.message, DBUS_ERROR_UNKNOWN_PROPERTY, "no such property");
        return reply;
    }
    if (call.member == "GetAll") {
        if (!dbus_message_get_args(call.message, nullptr, DBUS_TYPE_STRING, &interface,
                                   DBUS_TYPE_INVALID))
            return invalid_args(call.message);
        Message reply = new_reply(call.message, &iter);
        DBusMessageIter dict;
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "{sv}", &dict);
        append_all_properties(&dict, call, interface);
        dbus_message_iter_close_container(&iter, &dict);
        return reply;
    }
    if (call.member == "Set") {
        // Only the application's Id is writable; the registry sets it.
        DBusMessageIter args, value;
        // The arguments are walked by hand because the value is a variant. The call must target
        // node 0 with arguments string, string, variant, and the variant must hold an INT32. Any
        // mismatch falls through to InvalidArgs.
        if (call.node == 0 && dbus_message_iter_init(call.message, &args) &&
            dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&args, &interface);
            if (dbus_message_iter_next(&args) &&
                dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
                dbus_message_iter_get_basic(&args, &property);
                if (dbus_message_iter_next(&args) &&
                    dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_VARIANT) {
                    dbus_message_iter_recurse(&args, &value);
                    if (std::string_view(interface) == application_interface &&
                        std::string_view(property) == "Id" &&
                        dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_INT32) {
                        dbus_int32_t id = 0;
                        dbus_message_iter_get_basic(&value, &id);
                        application_id_ = id;
                        return new_reply(call.message, &iter);
                    }
                }
            }
        }
        return invalid_args(call.message);
    }
    return unknown_method(call.message);
}

void ObjectServer::append_all_properties(DBusMessageIter* dict, const Call& call,
                                         std::string_view interface) {
    // The properties each interface lists in GetAll. The component entry has an empty name and is
    // skipped, so GetAll on Component, or on an unknown interface, returns an empty dictionary.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> all{{
        {accessible_interface, "Name"},
        {accessible_interface, "Description"},
        {accessible_interface, "Parent"},
        {accessible_interface, "ChildCount"},
        {accessible_interface, "Locale"},
        {accessible_interface, "AccessibleId"},
        {application_interface, "ToolkitName"},
        {application_interface, "Version"},
        {application_interface, "AtspiVersion"},
        {application_interface, "Id"},
        {text_interface, "CharacterCount"},
        {text_interface, "CaretOffset"},
        {action_interface, "NActions"},
        {component_interface, ""},
    }};
    for (const auto& [owner, property] : all) {
        if (owner != interface || property.empty())
            continue;
        DBusMessageIter entry;
        dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        append_string(&entry, std::string(property));
        // When append_property declines, for example Text properties on a node without text, the
        // entry still gets an empty string variant, so every listed name appears with a value.
        if (!append_property(&entry, call, interface, property))
            append_variant(&entry, "s", [](DBusMessageIter* v) { append_string(v, ""); });
        dbus_message_iter_close_container(dict, &entry);
    }
}

// Writes the property as a variant; false when the object has no such one.
bool ObjectServer::append_property(DBusMessageIter* iter, const Call& call,
                                   std::string_view interface, std::string_view property) {
    const BrevonA11yNode& node = call.at();
    // Both helpers wrap the value in a variant and return true, so each branch below can return
    // their result directly.
    const auto string = [iter](std::string value) {
        append_variant(iter, "s", [&](DBusMessageIter* v) { append_string(v, value); });
        return true;
    };
    const auto integer = [iter](std::int32_t value) {
        append_variant(iter, "i", [&](DBusMessageIter* v) { append_int(v, value); });
        return true;
    };
    if (interface == accessible_interface) {
        if (property == "Name")
            return string(std::string(node.name, node.name_size));
        if (property == "Description")
            return string("");
        if (property == "Locale") {
            const char* locale = std::setlocale(LC_MESSAGES, nullptr);
            return string(locale ? locale : "C");
        }
        if (property == "AccessibleId")
            return string(call.node == 0 ? "" : node.id);
        if (property == "ChildCount")
            return integer(static_cast<std::int32_t>(call.children().size()));
        if (property == "Parent") {
            // The parent goes out as a (bus name, path) reference inside the variant.
            append_variant(iter, "(so)", [&](DBusMessageIter* v) { append_parent(v, call.node); });
            return true;
        }
    } else if (interface == application_interface && call.node == 0) {
        if (property == "ToolkitName")
            return string("brevon");
        if (property == "Version")
            return string(BREVON_VERSION);
        if (property == "AtspiVersion")
            return string("2.1");
        if (property == "Id")
            return integer(application_id_);
    } else if (interface == text_interface && node.text) {
        if (property == "CharacterCount")
            return integer(static_cast<std::int32_t>(character_count(call.text())));
        if (property == "CaretOffset")
            return integer(0);
    } else if (interface == action_interface && node.action) {
        if (property == "NActions")
            return integer(1);
    }
    // Reached for unknown names and for interfaces the node does not carry, such as Application on
    // any node other than 0.
    return false;
}

} // namespace forms::accessibility::atspi
