#include "forms/x11/accessibility_bridge.h"

#include <X11/Xatom.h>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace forms::x11 {
namespace {

struct BusAnnouncement {
    std::string address;
    bool via_session_bus; // the address is the session bus's, to ask there
};

std::optional<std::string> root_window_address(const Connection& connection) {
    ::Display* display = connection.display();
    const ::Atom name = XInternAtom(display, "AT_SPI_BUS", True);
    if (name == None)
        return std::nullopt; // never announced on this display
    ::Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, connection.root(), name, 0, 4096, False, XA_STRING, &type,
                           &format, &count, &remaining, &data) != Success)
        return std::nullopt;
    std::unique_ptr<unsigned char, int (*)(void*)> held(data, XFree);
    if (type != XA_STRING || format != 8 || count == 0 || remaining != 0)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(data), count);
}

const char* non_empty_variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Where the desktop says its accessibility bus is: the address a session
// hands down to its programs, else the root window's AT_SPI_BUS property,
// which the bus launcher sets while the bus runs. In a Wayland session the
// launcher sets no property, and only the session bus knows the address.
std::optional<BusAnnouncement> announced_bus(const Connection& connection) {
    if (const char* address = non_empty_variable("AT_SPI_BUS_ADDRESS"))
        return BusAnnouncement{address, false};
    if (std::optional<std::string> address = root_window_address(connection))
        return BusAnnouncement{std::move(*address), false};
    const char* session = non_empty_variable("DBUS_SESSION_BUS_ADDRESS");
    if (session && non_empty_variable("WAYLAND_DISPLAY"))
        return BusAnnouncement{session, true};
    return std::nullopt;
}

// A bus launcher that was killed leaves its property behind, naming a
// socket nobody listens on any more. Trying the socket costs a system call;
// loading the bridge to find the same costs a millisecond and a megabyte.
// Addresses of other kinds are left to the bridge.
bool may_be_listening(const std::string& address) {
    constexpr std::string_view path_key = "unix:path=";
    const std::string_view first = std::string_view(address).substr(0, address.find(';'));
    if (!first.starts_with(path_key))
        return true;
    const std::string_view path = first.substr(path_key.size(), first.find(',') - path_key.size());
    sockaddr_un socket_address{};
    if (path.empty() || path.find('%') != std::string_view::npos ||
        path.size() >= sizeof socket_address.sun_path)
        return true;
    socket_address.sun_family = AF_UNIX;
    path.copy(socket_address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true;
    const bool refused = connect(fd, reinterpret_cast<const sockaddr*>(&socket_address),
                                 sizeof socket_address) != 0 &&
                         (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return !refused;
}

// The bridge library sits at a fixed place relative to the program, the
// same in the build tree and when installed.
std::string bridge_path() {
    char self[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
    if (size <= 0)
        return {};
    std::string path(self, static_cast<std::size_t>(size));
    path.erase(path.rfind('/') + 1);
    return path + BREVON_ACCESSIBILITY_BRIDGE;
}

template <typename Function> Function lookup(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

} // namespace

std::unique_ptr<AccessibilityBridge> AccessibilityBridge::join(const Connection& connection,
                                                               Window& window) {
    const std::optional<BusAnnouncement> bus = announced_bus(connection);
    if (!bus || (!bus->via_session_bus && !may_be_listening(bus->address)))
        return nullptr;
    // Loaded for good: libdbus keeps process-wide state that is not meant to
    // be unloaded.
    void* library = dlopen(bridge_path().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    const BrevonA11yOpen open = lookup<BrevonA11yOpen>(
        library, bus->via_session_bus ? "brevon_a11y_open_via_session" : "brevon_a11y_open");
    const Functions functions{lookup<BrevonA11yWatches>(library, "brevon_a11y_watches"),
                              lookup<BrevonA11yDispatch>(library, "brevon_a11y_dispatch"),
                              lookup<BrevonA11yClose>(library, "brevon_a11y_close")};
    if (!open || !functions.watches || !functions.dispatch || !functions.close)
        return nullptr;
    std::unique_ptr<AccessibilityBridge> bridge(new AccessibilityBridge(functions, window));
    bridge->bridge_ = open(bus->address.c_str(), &bridge->host_);
    if (!bridge->bridge_)
        return nullptr;
    return bridge;
}

AccessibilityBridge::AccessibilityBridge(Functions functions, Window& window)
    : functions_(functions),
      window_(window), host_{this, &AccessibilityBridge::snapshot, &AccessibilityBridge::do_action,
                             &AccessibilityBridge::window_origin} {}

AccessibilityBridge::~AccessibilityBridge() {
    if (bridge_)
        functions_.close(bridge_);
}

int AccessibilityBridge::watches(pollfd* fds, int capacity) const {
    return functions_.watches(bridge_, fds, capacity);
}

bool AccessibilityBridge::dispatch(const pollfd* fds, int count) {
    return functions_.dispatch(bridge_, fds, count) != 0;
}

BrevonA11ySnapshot AccessibilityBridge::snapshot(void* self) {
    auto& bridge = *static_cast<AccessibilityBridge*>(self);
    if (!bridge.tree_) {
        bridge.tree_ = bridge.window_.accessible_tree();
        bridge.nodes_.clear();
        for (const accessibility::Node& node : bridge.tree_->nodes) {
            bridge.nodes_.push_back(
                {node.id.c_str(), static_cast<std::uint32_t>(node.role), node.states,
                 node.name.c_str(), node.name.size(), node.text ? node.text->c_str() : nullptr,
                 node.text ? node.text->size() : 0,
                 node.parent ? static_cast<std::int32_t>(*node.parent) : -1, node.bounds.x,
                 node.bounds.y, node.bounds.width, node.bounds.height,
                 node.action.empty() ? nullptr : node.action.data()});
        }
    }
    return {bridge.nodes_.data(), bridge.nodes_.size()};
}

int AccessibilityBridge::do_action(void* self, std::size_t node) {
    auto& bridge = *static_cast<AccessibilityBridge*>(self);
    if (!bridge.tree_ || node >= bridge.tree_->nodes.size())
        return 0;
    const accessibility::Node& target = bridge.tree_->nodes[node];
    if (target.action.empty() || !target.control)
        return 0;
    bridge.window_.request_action(*target.control);
    return 1;
}

void AccessibilityBridge::window_origin(void* self, int* x, int* y) {
    static_cast<AccessibilityBridge*>(self)->window_.client_origin(*x, *y);
}

} // namespace forms::x11
