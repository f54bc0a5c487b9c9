#!/usr/bin/python3
"""Starts the real program under Xvfb and drives it as an operator would.

Usage: drive_program.py PROGRAM ARTIFACTS [first-start|live-readings|reading-panels]
Exit 0 on success, 77 when no X server can be started here, 1 on failure.
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

try:
    from Xlib import X, XK, display, protocol
    from Xlib.ext import xtest
except ImportError:
    print("python3-xlib is missing", file=sys.stderr)
    sys.exit(77)


def start_xvfb():
    if not shutil.which("Xvfb"):
        sys.exit(77)
    # Xvfb picks a free display itself and tells its number through a pipe.
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        sys.exit(77)
    name = f":{number}"
    for _ in range(100):
        try:
            return server, name, display.Display(name)
        except Exception:
            time.sleep(0.05)
    stop_xvfb(server)
    sys.exit(77)


def stop_xvfb(server):
    server.terminate()  # lets Xvfb remove its lock file
    try:
        server.wait(timeout=5)
    except subprocess.TimeoutExpired:
        server.kill()


def windows(d):
    found = []
    stack = [d.screen().root]
    while stack:
        w = stack.pop()
        try:
            name = w.get_wm_name()
            attrs = w.get_attributes()
            stack.extend(w.query_tree().children)
        except Exception:
            continue
        if name and attrs.map_state == X.IsViewable:
            found.append((name, w))
    return found


def wait_window(d, title, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        for name, w in windows(d):
            if name == title:
                time.sleep(0.3)  # let it paint
                return w
        time.sleep(0.1)
    raise RuntimeError(f"no window titled {title!r}; have {[n for n, _ in windows(d)]}")


def wait_gone(d, window, seconds=20):
    """Waits until the window is no longer shown (a child and its parent may share a title)."""
    end = time.time() + seconds
    while time.time() < end:
        if all(w.id != window.id for _, w in windows(d)):
            return
        time.sleep(0.1)
    raise RuntimeError("a closed window is still shown")


def click(d, window, x, y):
    origin = window.translate_coords(d.screen().root, 0, 0)
    ax, ay = -origin.x + x, -origin.y + y
    xtest.fake_input(d, X.MotionNotify, x=ax, y=ay)
    d.sync()
    time.sleep(0.1)
    xtest.fake_input(d, X.ButtonPress, 1)
    xtest.fake_input(d, X.ButtonRelease, 1)
    d.sync()


def close_window(d, window):
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    d.flush()


def press(d, key_name, times=1):
    code = d.keysym_to_keycode(XK.string_to_keysym(key_name))
    for _ in range(times):
        xtest.fake_input(d, X.KeyPress, code)
        xtest.fake_input(d, X.KeyRelease, code)
        d.sync()
        time.sleep(0.08)


def type_text(d, text):
    for ch in text:
        press(d, ch)


def focus(d, window):
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    d.sync()
    time.sleep(0.3)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_meter(port, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
            return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("the simulated meter did not start")


def screenshot(display_name, path):
    subprocess.run(["import", "-display", display_name, "-window", "root", path], check=True)
    print(f"screenshot: {path}")


def first_start(d, name, artifacts, start):
    proc = start()
    dialog = wait_window(d, "Idioma / Language")
    screenshot(name, os.path.join(artifacts, "first_start_dialog.png"))
    click(d, dialog, 25 + 37, 80 + 10)  # the OK button
    main_panel = wait_window(d, "Zorvek1")
    screenshot(name, os.path.join(artifacts, "main_panel.png"))
    close_window(d, main_panel)
    return proc


def start_meter(work):
    here = os.path.dirname(os.path.abspath(__file__))
    port = free_port()
    meter = subprocess.Popen(["/usr/bin/python3", os.path.join(here, "..", "peers", "zorvek1_meter.py"),
                              "--host", "127.0.0.1", "--rtu-tcp", str(port), "--no-control"],
                             stdout=subprocess.DEVNULL)
    wait_meter(port)
    with open(os.path.join(work, "settings.json"), "w") as f:
        json.dump({"HKLM\\SOFTWARE\\Zorvek1\\Language":
                   {"Language": {"type": "string", "value": "2"}}}, f)
    return meter, port


def link_on(d, start, port):
    """Starts the program and switches its link on; the focus is left on the link switch."""
    proc = start()
    main_panel = wait_window(d, "Zorvek1")
    focus(d, main_panel)
    # Keyboard order follows the panel file: port, baud rate, framing, identity, IP, TCP port,
    # the link switch, then the panel buttons.
    press(d, "Tab", 5)
    type_text(d, str(port))
    press(d, "Tab")
    press(d, "space")  # the link switch: on
    time.sleep(0.5)
    return proc, main_panel


def quit_program(d, proc):
    main_panel = wait_window(d, "Zorvek1")
    close_window(d, main_panel)
    # The meter stays up until the program has gone: a meter that hangs up first
    # would rightly be reported to the operator in a popup.
    proc.wait(timeout=60)


def live_readings(d, name, artifacts, start, work):
    meter, port = start_meter(work)
    try:
        proc, _ = link_on(d, start, port)
        press(d, "Tab")
        press(d, "space")  # live readings
        live = wait_window(d, "Measurements")
        time.sleep(3.5)  # a few refreshes, once a second
        screenshot(name, os.path.join(artifacts, "live_readings.png"))
        close_window(d, live)
        quit_program(d, proc)
        return proc
    finally:
        meter.kill()


# The reading panels in the order of their buttons after the live-readings button: window
# title, screenshot, and a child panel opened from it (Tab presses from the panel's first
# field to its button, the child's title and screenshot).
READING_PANELS = [
    ("Quality", "quality.png", None),
    ("Energy", "energies.png", (2, "Tariffs", "tariffs.png")),
    ("Maximum demand", "maximum_demand.png", None),
    ("Maximum and minimum", "maximum_minimum.png", None),
    ("Harmonics", "harmonics.png", (3, "Harmonics", "harmonics_graph.png")),
]
REFRESH_WAIT = 2.6  # the panels refresh every 2 s


def show_panel(d, name, artifacts, title, picture):
    window = wait_window(d, title)
    focus(d, window)
    time.sleep(REFRESH_WAIT)
    screenshot(name, os.path.join(artifacts, picture))
    return window


def reading_panels(d, name, artifacts, start, work):
    meter, port = start_meter(work)
    try:
        proc, main_panel = link_on(d, start, port)
        press(d, "Tab")  # the live-readings button; the reading panels follow it
        for title, picture, child in READING_PANELS:
            press(d, "Tab")
            press(d, "space")
            window = show_panel(d, name, artifacts, title, picture)
            if child:
                tabs, child_title, child_picture = child
                press(d, "Tab", tabs)
                press(d, "space")
                time.sleep(0.5)
                child_window = show_panel(d, name, artifacts, child_title, child_picture)
                close_window(d, child_window)
                wait_gone(d, child_window)
                window = wait_window(d, title)
            close_window(d, window)
            wait_gone(d, window)
            main_panel = wait_window(d, "Zorvek1")
            focus(d, main_panel)  # the focus comes back to the button just pressed
        quit_program(d, proc)
        return proc
    finally:
        meter.kill()


def main():
    program, artifacts = os.path.abspath(sys.argv[1]), sys.argv[2]
    scenario = sys.argv[3] if len(sys.argv) > 3 else "first-start"
    os.makedirs(artifacts, exist_ok=True)
    server, name, d = start_xvfb()
    work = tempfile.mkdtemp(prefix="zorvek1-e2e-")
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb",
               ZORVEK1_SETTINGS=os.path.join(work, "settings.json"))
    procs = []

    def start():
        procs.append(subprocess.Popen([program], env=env, cwd=work))
        return procs[-1]

    try:
        if scenario == "live-readings":
            proc = live_readings(d, name, artifacts, start, work)
        elif scenario == "reading-panels":
            proc = reading_panels(d, name, artifacts, start, work)
        else:
            proc = first_start(d, name, artifacts, start)
        code = proc.wait(timeout=60)
        print(f"exit code {code}")
        return 0 if code == 0 else 1
    except Exception as error:
        print(f"e2e failed: {error}", file=sys.stderr)
        return 1
    finally:
        for proc in procs:
            if proc.poll() is None:
                proc.kill()
        stop_xvfb(server)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
