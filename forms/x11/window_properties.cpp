/*
 * Writes the properties a window manager reads for a new form's window. set_window_properties
 * first calls set_identity for the title, class, machine and process id, then set_size_hints for
 * the position and a fixed size. It then sets the input and initial-state hints, the
 * WM_DELETE_WINDOW protocol, the icon when there is one, and last the Motif hints that motif_hints
 * builds from the description. Everything goes through the connection's display and its table of
 * atoms; no state is kept between calls.
 */
#include "forms/x11/window_properties.h"

#include "forms/x11/window_icon.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <array>
#include <climits>
#include <string>
#include <unistd.h>

namespace forms::x11 {
namespace {

// The window manager hints that Motif-aware managers read, to leave out
// title-bar buttons and window functions.
struct MotifWmHints {
    // Five longs in this order, as the Motif hints property holds them. Format-32 property data is
    // passed to Xlib as longs, so the struct is sent as it stands with a count of 5.
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long input_mode;
    unsigned long status;
};
constexpr unsigned long motif_hints_functions = 1L << 0;
constexpr unsigned long motif_hints_decorations = 1L << 1;
constexpr unsigned long motif_func_resize = 1L << 1;
constexpr unsigned long motif_func_move = 1L << 2;
constexpr unsigned long motif_func_minimize = 1L << 3;
constexpr unsigned long motif_func_maximize = 1L << 4;
constexpr unsigned long motif_func_close = 1L << 5;
constexpr unsigned long motif_decor_border = 1L << 1;
constexpr unsigned long motif_decor_resizeh = 1L << 2;
constexpr unsigned long motif_decor_title = 1L << 3;
constexpr unsigned long motif_decor_menu = 1L << 4;
constexpr unsigned long motif_decor_minimize = 1L << 5;
constexpr unsigned long motif_decor_maximize = 1L << 6;

// Move, border and title are always on; each option adds a function bit and its matching
// decoration bit. For example, a FixedSingle form with only a control box gets functions 0x4|0x20
// = 0x24 and decorations 0x2|0x8|0x10 = 0x1A.
MotifWmHints motif_hints(const FormDescription& description) {
    const bool sizable = description.border != BorderStyle::FixedSingle;
    MotifWmHints hints{motif_hints_functions | motif_hints_decorations, motif_func_move,
                       motif_decor_border | motif_decor_title, 0, 0};
    if (sizable) {
        hints.functions |= motif_func_resize;
        hints.decorations |= motif_decor_resizeh;
    }
    if (description.control_box) {
        hints.functions |= motif_func_close;
        hints.decorations |= motif_decor_menu;
    }
    if (description.min_button) {
        hints.functions |= motif_func_minimize;
        hints.decorations |= motif_decor_minimize;
    }
    if (description.max_button) {
        hints.functions |= motif_func_maximize;
        hints.decorations |= motif_decor_maximize;
    }
    return hints;
}

void set_size_hints(::Display* display, ::Window window, const FormDescription& description,
                    const WindowPlacement& placement) {
    XSizeHints hints{};
    // PPosition asks the manager to use the given x and y rather than place the window itself.
    hints.flags = PPosition | PWinGravity;
    hints.x = placement.x;
    hints.y = placement.y;
    hints.win_gravity = NorthWestGravity;
    if (description.border == BorderStyle::FixedSingle) {
        // The same minimum and maximum: the user cannot resize it.
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = placement.width;
        hints.min_height = hints.max_height = placement.height;
    }
    XSetWMNormalHints(display, window, &hints);
}

void set_identity(const Connection& connection, ::Window window, const FormDescription& description,
                  const ProgramIdentity& identity) {
    ::Display* display = connection.display();
    const Atoms& atoms = connection.atoms();
    const std::string title(description.caption);
    // WM_NAME is set for managers that read only the old property; _NET_WM_NAME carries the same
    // bytes marked as UTF-8.
    XStoreName(display, window, title.c_str());
    XChangeProperty(display, window, atoms[AtomName::NetWmName], atoms[AtomName::Utf8String], 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));

    // XClassHint's fields are plain char pointers to nul-terminated strings, so the names are
    // copied into strings first.
    std::string res_name(identity.name);
    std::string res_class(identity.class_name);
    XClassHint class_hint{res_name.data(), res_class.data()};
    XSetClassHint(display, window, &class_hint);

    // _NET_WM_PID means something only together with the machine's name.
    std::array<char, HOST_NAME_MAX + 1> host{};
    // Passing one byte less than the array leaves its last byte zero, so the name stays terminated
    // even when gethostname cuts it short.
    if (gethostname(host.data(), host.size() - 1) == 0) {
        XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(host.data()),
                        static_cast<int>(std::string(host.data()).size()));
    }
    // Format-32 data goes to Xlib as an array of long, so the process id is widened to long before
    // it is sent.
    const long pid = getpid();
    XChangeProperty(display, window, atoms[AtomName::NetWmPid], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
}

} // namespace

void set_window_properties(const Connection& connection, ::Window window,
                           const FormDescription& description, const WindowPlacement& placement,
                           const ProgramIdentity& identity) {
    ::Display* display = connection.display();
    const Atoms& atoms = connection.atoms();
    set_identity(connection, window, description, identity);
    set_size_hints(display, window, description, placement);

    XWMHints wm_hints{};
    wm_hints.flags = InputHint | StateHint;
    wm_hints.input = True;
    wm_hints.initial_state = NormalState;
    XSetWMHints(display, window, &wm_hints);

    ::Atom delete_window = atoms[AtomName::WmDeleteWindow];
    // With WM_DELETE_WINDOW the manager sends a message when the user closes the window, instead
    // of ending the client's connection.
    XSetWMProtocols(display, window, &delete_window, 1);

    if (!description.icon.empty())
        set_window_icon(display, window, atoms[AtomName::NetWmIcon], description.icon);

    // The Motif hints atom serves as both the property name and its type.
    const MotifWmHints motif = motif_hints(description);
    XChangeProperty(display, window, atoms[AtomName::MotifWmHints], atoms[AtomName::MotifWmHints],
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&motif), 5);
}

} // namespace forms::x11
