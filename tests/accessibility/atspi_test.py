#!/usr/bin/python3
"""The real brevon on a real accessibility bus, read the way a screen reader
reads it.

Each case runs in its own private X server (Xvfb) and its own D-Bus session
(dbus-run-session), where the AT-SPI bus launcher and registry of the
desktop are started on demand. A client written with pyatspi finds the
program by its process id, prints the accessible tree, checks it, and
acknowledges the window through the button's action.

    atspi_test.py BREVON SNAP CASE     run one case (see CASES)
    atspi_test.py BREVON SNAP --tree   print the tree for a short message

Every process started here, the daemons included, is ended when the case
ends, however it ends: this process becomes the subreaper of all of them,
puts them in a process group of their own, and kills what is left.
"""

import ctypes
import os
import signal
import subprocess
import sys
import time

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
LIMIT = 20.0  # seconds for anything to happen; only a hang reaches it

# One argument may hold at most 128 KiB: the long text comes in four.
LONG_PARTS = [" ".join(f"w{part}x{i}" for i in range(10000)) for part in range(4)]
CASES = {
    # name: (arguments, the label's text or None when no label is shown)
    "short": (["Backup", "finished"], "Backup finished"),
    "multi_line": (["First line\nsecond line\n\nlast"], "First line\nsecond line\n\nlast"),
    "right_to_left": (["הגיבוי הסתיים", "بنجاح"], "הגיבוי הסתיים بنجاح"),
    "long": (LONG_PARTS, " ".join(LONG_PARTS)),
    "invalid_utf8": ([b"caf\xe9 ok"], "caf\ufffd ok"),
    "no_text": ([], None),
    "empty_argument": ([""], None),
}
# Cases about the bus itself rather than the tree.
SPECIAL = ("no_bus", "stale_bus", "bus_gone", "bad_requests", "session_bus", "session_no_launcher")
# As in a Wayland session: the launcher sets no root window property there,
# and the program asks the session bus for the accessibility bus instead.
WAYLAND = {"WAYLAND_DISPLAY": "brevon-test-no-such-display"}


def fail(message):
    print(f"FAIL: {message}", flush=True)
    sys.exit(1)


def libc():
    return ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    libc().prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


# ---------------------------------------------------------------- outer side


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=die_with_parent)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + LIMIT
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        fail("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def descendants():
    """Every process whose parent is this one (orphans come to us)."""
    me = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == me:
            found.append(int(entry))
    return found


def sweep():
    """Kills and reaps every process left below this one."""
    for _ in range(50):
        left = descendants()
        if not left:
            return
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for pid in left:
            try:
                os.waitpid(pid, 0)
            except ChildProcessError:
                pass


def outer(brevon, snap, case):
    libc().prctl(PR_SET_CHILD_SUBREAPER, 1)
    xvfb = None
    try:
        xvfb, display = start_xvfb()
        env = dict(os.environ, DISPLAY=display)
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            env.pop(name, None)
        inner_command = [sys.executable, os.path.abspath(__file__), "--inner", brevon, snap, case]
        if case not in ("no_bus", "stale_bus"):
            inner_command = ["dbus-run-session", "--"] + inner_command
        inner = subprocess.Popen(inner_command, env=env, start_new_session=True,
                                 preexec_fn=die_with_parent)
        try:
            status = inner.wait(timeout=LIMIT * 4)
        except subprocess.TimeoutExpired:
            fail("the case did not finish")
        return status
    finally:
        sweep()


# ---------------------------------------------------------------- inner side


def pump(seconds, until=lambda: False):
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        if until():
            return True
        time.sleep(0.02)
    return until()


def start_brevon(brevon, arguments, environment=None):
    return subprocess.Popen([brevon.encode()] + [a if isinstance(a, bytes) else a.encode()
                                                 for a in arguments],
                            env=dict(os.environ, **(environment or {})),
                            preexec_fn=die_with_parent)


def find_application(pyatspi, pid):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid:
                    found.append(app)
                    return True
            except Exception:
                pass
        return False

    if not pump(LIMIT, look):
        fail(f"no application with process id {pid} on the accessibility bus")
    return found[0]


def describe(pyatspi, node, depth=0):
    """The tree as lines: role, name, states, and the text and actions."""
    states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    line = f"{'  ' * depth}[{node.getRoleName()}] {node.name!r}"
    if node.get_accessible_id():
        line += f" id={node.get_accessible_id()}"
    line += f" states={','.join(states)}"
    interfaces = node.get_interfaces()
    if "Text" in interfaces:
        text = node.queryText()
        shown = text.getText(0, -1)
        if len(shown) > 60:
            shown = shown[:60] + f"… ({text.characterCount} characters)"
        line += f" text={shown!r}"
    if "Action" in interfaces:
        action = node.queryAction()
        line += f" actions={[action.getName(i) for i in range(action.nActions)]}"
    if "Component" in interfaces:
        extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        line += f" extents=({extents.x},{extents.y},{extents.width}x{extents.height})"
    lines = [line]
    for child in node:
        lines += describe(pyatspi, child, depth + 1)
    return lines


def expect(condition, message):
    if not condition:
        fail(message)


def check_tree(pyatspi, app, expected_text):
    expect(app.name == "brevon", f"application name {app.name!r}")
    expect(app.getRole() == pyatspi.ROLE_APPLICATION, "application role")
    expect(app.childCount == 1, f"application has {app.childCount} windows")
    window = app.getChildAtIndex(0)
    expect(window.getRole() == pyatspi.ROLE_ALERT, f"window role {window.getRoleName()}")
    window_states = window.getState()
    for state in (pyatspi.STATE_ACTIVE, pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE):
        expect(window_states.contains(state), f"window lacks {pyatspi.stateToString(state)}")
    children = list(window)
    roles = [child.getRole() for child in children]
    if expected_text is None:
        expect(roles == [pyatspi.ROLE_PUSH_BUTTON], f"window children {roles}, wanted the button only")
    else:
        expect(roles == [pyatspi.ROLE_LABEL, pyatspi.ROLE_PUSH_BUTTON], f"window children {roles}")
        label = children[0]
        expect(label.get_accessible_id() == "dspMessage", f"label id {label.get_accessible_id()!r}")
        text = label.queryText()
        expect(text.characterCount == len(expected_text),
               f"label has {text.characterCount} characters, wanted {len(expected_text)}")
        got = text.getText(0, -1)
        expect(got == expected_text, f"label text {got[:80]!r}… differs from {expected_text[:80]!r}…")
        # Reading in pieces gives the same text, as a screen reader's say-all does.
        middle = len(expected_text) // 2
        expect(text.getText(0, middle) + text.getText(middle, -1) == expected_text,
               "the text read in two pieces differs")
    button = children[-1]
    expect(button.name == "OK", f"button name {button.name!r}")
    expect(button.get_accessible_id() == "btnOK", f"button id {button.get_accessible_id()!r}")
    button_states = button.getState()
    for state in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_FOCUSED, pyatspi.STATE_ENABLED,
                  pyatspi.STATE_SHOWING):
        expect(button_states.contains(state), f"button lacks {pyatspi.stateToString(state)}")
    action = button.queryAction()
    expect(action.nActions == 1, f"button has {action.nActions} actions")
    expect(action.getName(0) == "click", f"button action {action.getName(0)!r}")
    return window, button


def wait_exit(process, what):
    try:
        status = process.wait(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        fail(f"brevon did not end after {what}")
    expect(status == 0, f"brevon ended with status {status} after {what}")


def alive_after(process, seconds):
    try:
        process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        return True
    return False


def mapped_libraries(pid):
    with open(f"/proc/{pid}/maps") as maps:
        return maps.read()


def wait_painted(snap, pid, enter=False):
    """brevon-snap returns once the window is painted; with enter it then
    acknowledges it with Enter."""
    command = [snap, "--pid", str(pid), "/dev/null"]
    if enter:
        command.insert(1, "--enter")
    result = subprocess.run(command, timeout=LIMIT, stdout=subprocess.DEVNULL)
    expect(result.returncode == 0, f"brevon-snap failed ({result.returncode})")


def run_tree_case(pyatspi, brevon, arguments, expected_text, print_tree, environment=None):
    events = []

    def on_event(event):
        events.append((event.type, event.source))

    pyatspi.Registry.registerEventListener(on_event, "window:activate",
                                           "object:state-changed:focused")
    program = start_brevon(brevon, arguments, environment)
    app = find_application(pyatspi, program.pid)
    if print_tree:
        print("\n".join(describe(pyatspi, app)), flush=True)
    window, button = check_tree(pyatspi, app, expected_text)

    def announced():
        kinds = {(str(kind), source.getRole()) for kind, source in events
                 if source is not None and source.getApplication() == app}
        return (("window:activate", pyatspi.ROLE_ALERT) in kinds and
                ("object:state-changed:focused", pyatspi.ROLE_PUSH_BUTTON) in kinds)

    expect(pump(LIMIT, announced), f"no window activation and focus announced: {events}")
    # The screen reader's click: the program ends as if OK were clicked.
    button.queryAction().doAction(0)
    wait_exit(program, "the button's action")


def run_no_bus(brevon, snap, stale=False):
    """No accessibility bus and no session bus: nothing of the bridge is
    loaded, and Enter ends the program as always. Stale: the root window
    still names the socket of a bus that is gone, as a killed launcher
    leaves it."""
    if stale:
        gone = f"/tmp/brevon-test-gone-bus-{os.getpid()}"
        subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                        f"unix:path={gone},guid=0123456789abcdef0123456789abcdef"], check=True)
    program = start_brevon(brevon, ["No", "bus"])
    wait_painted(snap, program.pid)
    time.sleep(0.3)  # the bus would be joined right after the first paint
    maps = mapped_libraries(program.pid)
    expect("brevon-atspi" not in maps and "libdbus" not in maps,
           "the accessibility bridge was loaded without a bus")
    wait_painted(snap, program.pid, enter=True)
    wait_exit(program, "Enter")


def run_session_no_launcher(brevon, snap):
    """A Wayland-like session whose session bus has no accessibility bus
    running: the program starts none and goes on as a plain window."""
    program = start_brevon(brevon, ["Session", "bus", "only"], WAYLAND)
    wait_painted(snap, program.pid)
    time.sleep(0.5)
    expect(not session_launchers(), "the program started the accessibility bus launcher")
    wait_painted(snap, program.pid, enter=True)
    wait_exit(program, "Enter")


def all_processes():
    return [int(entry) for entry in os.listdir("/proc") if entry.isdigit()]


def parent_of(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return None


def session_launchers():
    """The bus launchers started for this test's session bus."""
    session = os.environ["DBUS_SESSION_BUS_ADDRESS"].encode()
    found = []
    for pid in all_processes():
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                if b"at-spi-bus-launcher" not in cmdline.read():
                    continue
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if b"DBUS_SESSION_BUS_ADDRESS=" + session + b"\0" in environ.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def a11y_bus_address():
    from gi.repository import Gio
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, None, Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def run_bus_gone(pyatspi, brevon, snap):
    """The accessibility bus goes away under the program: it goes on as a
    plain window and Enter still ends it."""
    program = start_brevon(brevon, ["Bus", "gone"])
    find_application(pyatspi, program.pid)
    address = a11y_bus_address()
    expect("brevon-atspi" in mapped_libraries(program.pid), "the bridge is not loaded")
    # This session's bus launcher and the bus daemon it started; other
    # sessions' (tests running alongside) are left alone.
    launchers = session_launchers()
    expect(launchers, f"no accessibility bus launcher found for {address}")
    buses = [pid for pid in all_processes() if parent_of(pid) in launchers]
    expect(buses, f"no accessibility bus daemon found for {address}")
    for pid in launchers + buses:
        os.kill(pid, signal.SIGKILL)
    expect(alive_after(program, 1.0), "brevon ended when the bus went away")
    wait_painted(snap, program.pid, enter=True)
    wait_exit(program, "Enter with the bus gone")


def run_bad_requests(pyatspi, brevon):
    """Calls with wrong arguments, unknown objects and unknown methods get
    errors, and the program goes on answering."""
    from gi.repository import Gio, GLib
    program = start_brevon(brevon, ["Bad", "requests"])
    app = find_application(pyatspi, program.pid)
    bus = Gio.DBusConnection.new_for_address_sync(
        a11y_bus_address(),
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    name = app.app.bus_name
    base = "/org/a11y/atspi/accessible/"
    bad_calls = [
        (base + "dspMessage", "org.a11y.atspi.Text", "GetText", GLib.Variant("(s)", ("x",))),
        (base + "dspMessage", "org.a11y.atspi.Text", "GetText", GLib.Variant("(ii)", (-5, -9))),
        (base + "dspMessage", "org.a11y.atspi.Text", "GetStringAtOffset",
         GLib.Variant("(iu)", (2 ** 31 - 1, 99))),
        (base + "btnOK", "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (7,))),
        (base + "btnOK", "org.a11y.atspi.Accessible", "GetChildAtIndex", GLib.Variant("(i)", (-1,))),
        (base + "nothing", "org.a11y.atspi.Accessible", "GetRole", None),
        (base + "root", "org.a11y.atspi.Accessible", "NoSuchMethod", None),
        (base + "root", "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", ("x", "y"))),
        (base + "root", "org.freedesktop.DBus.Properties", "Set",
         GLib.Variant("(ssv)", ("org.a11y.atspi.Application", "Id", GLib.Variant("s", "x")))),
    ]
    for path, interface, method, args in bad_calls:
        try:
            bus.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                          5000, None)
        except GLib.Error as error:
            expect("Timeout" not in str(error), f"{interface}.{method} got no answer")
    expect(alive_after(program, 0.5), "brevon ended on a malformed request")
    expect(app.getChildAtIndex(0).getRole() == pyatspi.ROLE_ALERT,
           "the program stopped answering after malformed requests")
    app.getChildAtIndex(0).getChildAtIndex(1).queryAction().doAction(0)
    wait_exit(program, "the button's action")


def inner(brevon, snap, case):
    os.environ["NO_AT_BRIDGE"] = "1"  # the client itself is not to be read
    if case in ("no_bus", "stale_bus"):
        return run_no_bus(brevon, snap, stale=case == "stale_bus")
    if case == "session_no_launcher":
        return run_session_no_launcher(brevon, snap)
    import pyatspi
    # Asking for the desktop starts the accessibility bus and its registry;
    # the bus launcher announces the bus on the root window.
    pyatspi.Registry.getDesktop(0)
    if case == "bus_gone":
        return run_bus_gone(pyatspi, brevon, snap)
    if case == "bad_requests":
        return run_bad_requests(pyatspi, brevon)
    if case == "session_bus":
        # Only the session bus knows the accessibility bus now.
        subprocess.run(["xprop", "-root", "-remove", "AT_SPI_BUS"], check=True)
        arguments, expected = CASES["short"]
        return run_tree_case(pyatspi, brevon, arguments, expected, False, WAYLAND)
    if case == "--tree":
        arguments, expected = CASES["short"]
        return run_tree_case(pyatspi, brevon, arguments, expected, True)
    arguments, expected = CASES[case]
    run_tree_case(pyatspi, brevon, arguments, expected, case != "long")


def main(argv):
    if len(argv) >= 5 and argv[1] == "--inner":
        inner(argv[2], argv[3], argv[4])
        print("PASS", flush=True)
        return 0
    if len(argv) != 4 or (argv[3] not in CASES and argv[3] not in SPECIAL and argv[3] != "--tree"):
        print(__doc__, file=sys.stderr)
        print("cases:", " ".join(list(CASES) + list(SPECIAL)), file=sys.stderr)
        return 2
    return outer(argv[1], argv[2], argv[3])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
