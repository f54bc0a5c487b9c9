#!/usr/bin/python3
"""Starts the real program under Xvfb and drives it as an operator would.

Usage: drive_program.py PROGRAM ARTIFACTS [first-start|live-readings|reading-panels|
                                            configuration-panels|logger-panels|every-panel]
every-panel runs all of them in one session, in Spanish at 1.25 times the normal size on a
1920x1080 screen; the others run in English at the normal size on a 1280x1024 screen.

Beside every screenshot the run checks what the program reports of the panels on screen
(fit_check.py): each panel inside the screen, each control inside its panel, no control
over another, no text shown cut. The findings are written to fit_check_SCENARIO.txt
beside the screenshots; any finding fails the run.

Exit 0 on success, 77 when no X server can be started here, 1 on failure.
"""
import configparser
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fit_check  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LANGUAGE_FILE = os.path.join(HERE, "..", "..", "resources", "language.ini")

# The run's settings: language (the number the program keeps, and the section of
# language.ini), screen size and scale factor.
RUN = {"language": ("2", "English"), "screen": "1280x1024", "scale": None, "fit": None}

# Window titles the label setters give, by their English text and text number.
TITLE_TEXTS = {"Measurements": 2, "Quality": 402, "Energy": 15, "Tariffs": 92,
               "Maximum demand": 319, "Maximum and minimum": 250, "Harmonics": 403,
               "Inputs/Outputs": 404, "Configuration": 1, "Versions": 405, "Data logger": 428}


def language_texts(section):
    parser = configparser.RawConfigParser(strict=False, comment_prefixes=(";",))
    parser.optionxform = str
    parser.read(LANGUAGE_FILE, encoding="utf-8")
    return {int(key): value for key, value in parser[section].items()}


def titled(english):
    """The window title `english` in the run's language."""
    if english not in TITLE_TEXTS:
        return english
    number = TITLE_TEXTS[english]
    if language_texts("English")[number] != english:
        raise RuntimeError(f"text {number} is no longer {english!r}")
    return language_texts(RUN["language"][1])[number]


def start_xvfb():
    if not shutil.which("Xvfb"):
        sys.exit(77)
    # Xvfb picks a free display itself and tells its number through a pipe.
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", RUN["screen"] + "x24",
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


def wait_window(d, title, seconds=20, other_than=None):
    """The window titled `title`; other_than skips one window of the same title (a child
    panel may carry its parent's title)."""
    title = titled(title)
    end = time.time() + seconds
    while time.time() < end:
        for name, w in windows(d):
            if name == title and (other_than is None or w.id != other_than.id):
                time.sleep(0.3)  # let it paint
                return w
        time.sleep(0.1)
    raise RuntimeError(f"no window titled {title!r}; have {[n for n, _ in windows(d)]}")


def wait_gone(d, window, seconds=20):
    end = time.time() + seconds
    while any(w.id == window.id for _, w in windows(d)):
        if time.time() > end:
            raise RuntimeError(f"window {window.get_wm_name()!r} did not close")
        time.sleep(0.1)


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
    taken = time.time()
    subprocess.run(["import", "-display", display_name, "-window", "root", path], check=True)
    print(f"screenshot: {path}")
    if RUN["fit"]:
        RUN["fit"].check(os.path.basename(path), taken)


def first_start(d, name, artifacts, start):
    proc = start()
    dialog = wait_window(d, "Idioma / Language")
    screenshot(name, os.path.join(artifacts, "first_start_dialog.png"))
    click(d, dialog, 25 + 37, 80 + 10)  # the OK button
    main_panel = wait_window(d, "Zorvek1")
    screenshot(name, os.path.join(artifacts, "main_panel.png"))
    close_window(d, main_panel)
    return proc


def start_meter(work, control=False):
    """The simulated meter on RTU over TCP. With control, its standard input and output stay
    open for control lines (see ask_meter)."""
    here = os.path.dirname(os.path.abspath(__file__))
    port = free_port()
    # The meter of the run command: historic records and the load curve from one server.
    command = ["/usr/bin/python3", os.path.join(here, "..", "peers", "zorvek1_meter.py"),
               "--host", "127.0.0.1", "--rtu-tcp", str(port), "--file-mode", "auto"]
    if control:
        meter = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        while meter.stdout.readline().strip() not in ("READY", ""):
            pass
    else:
        meter = subprocess.Popen(command + ["--no-control"], stdout=subprocess.DEVNULL)
    wait_meter(port)
    with open(os.path.join(work, "settings.json"), "w") as f:
        json.dump({"HKLM\\SOFTWARE\\Zorvek1\\Language":
                   {"Language": {"type": "string", "value": RUN["language"][0]}}}, f)
    return meter, port


def ask_meter(meter, line):
    """One control line to a meter started with control; its one-line answer."""
    meter.stdin.write(line + "\n")
    meter.stdin.flush()
    return meter.stdout.readline().strip()


def function_count(meter, function):
    """Requests of one Modbus function the meter has answered since its last "forget"."""
    counts = dict(item.split("=") for item in ask_meter(meter, "functions").split()[1:])
    return int(counts.get(str(function), 0))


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


def against_meter(d, start, work, drive, control=False):
    """The program against the simulated meter: link on, drive(meter) works its panels from
    the link switch and leaves the main panel showing, then the program is quit."""
    meter, port = start_meter(work, control)
    try:
        proc, _ = link_on(d, start, port)
        drive(meter)
        quit_program(d, proc)
        return proc
    finally:
        meter.kill()


def live_readings(d, name, artifacts, meter):
    press(d, "Tab")
    press(d, "space")  # live readings
    live = wait_window(d, "Measurements")
    time.sleep(3.5)  # a few refreshes, once a second
    screenshot(name, os.path.join(artifacts, "live_readings.png"))
    close_window(d, live)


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


# Panels whose tables the panel file sizes for their values: they open as wide as their
# first refresh leaves them.
SIZED_BEFORE_VALUES = {"harmonics.png": 10}


def show_panel(d, name, artifacts, title, picture):
    window = wait_window(d, title)
    number = SIZED_BEFORE_VALUES.get(picture)
    opened = RUN["fit"].panel_frame(number)[0] if number else None
    focus(d, window)
    time.sleep(REFRESH_WAIT)
    RUN["fit"].wait_filled(10)
    screenshot(name, os.path.join(artifacts, picture))
    if number:
        filled = RUN["fit"].panel_frame(number)[0]
        if filled[2:] != opened[2:]:
            raise RuntimeError(f"{title} opened {opened[2]}x{opened[3]} and became "
                               f"{filled[2]}x{filled[3]} with its values")
    return window


def reading_panels(d, name, artifacts, meter):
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
            wait_gone(d, child_window)  # the harmonics graph shares its parent's title
            window = wait_window(d, title)
        close_window(d, window)
        wait_gone(d, window)
        main_panel = wait_window(d, "Zorvek1")
        focus(d, main_panel)  # the focus comes back to the button just pressed


def open_panel(d, tabs, title, parent=None):
    """From the focused control: Tab presses to a button, press it, wait for its panel (not
    the parent it was opened from, which may share its title)."""
    press(d, "Tab", tabs)
    press(d, "space")
    window = wait_window(d, title, other_than=parent)
    focus(d, window)
    return window


def take(name, artifacts, picture, wait):
    time.sleep(wait)  # the panel's reads or its first refresh
    screenshot(name, os.path.join(artifacts, picture))


def close_to(d, window, title):
    """Closes a panel with its close box; the panel it came from shows again, its focus on the
    button that opened the closed one."""
    close_window(d, window)
    wait_gone(d, window)
    back = wait_window(d, title)
    focus(d, back)
    return back


# The configuration panel's buttons to its three child panels: Tab presses from the previous
# button (the first from the panel's first field, the meter identity), title, screenshot. The
# relay and input panels are titled as their parent.
CONFIGURATION_CHILDREN = [
    (18, "Configuration", "relay_outputs.png"),
    (1, "Configuration", "digital_inputs.png"),
    (1, "Ethernet module XK11", "ethernet_module.png"),
]
# Main-panel buttons by their Tab presses from the link switch.
MAIN_EVENTS, MAIN_LOGGER = 7, 10


def configuration_panels(d, name, artifacts, meter):
    events = open_panel(d, MAIN_EVENTS, "Events")
    take(name, artifacts, "events.png", 0.5)
    close_to(d, events, "Zorvek1")
    io_view = open_panel(d, 1, "Inputs/Outputs")
    take(name, artifacts, "input_output_view.png", 0.5)
    close_to(d, io_view, "Zorvek1")
    configuration = open_panel(d, 1, "Configuration")
    take(name, artifacts, "basic_configuration.png", 0.3)
    for tabs, title, picture in CONFIGURATION_CHILDREN:
        child = open_panel(d, tabs, title, configuration)
        take(name, artifacts, picture, 1.0)  # the Ethernet module is read 0.5 s after opening
        configuration = close_to(d, child, "Configuration")
    close_to(d, configuration, "Zorvek1")
    versions = open_panel(d, 3, "Versions")
    take(name, artifacts, "firmware_versions.png", 0.3)
    close_to(d, versions, "Zorvek1")
    # Opening, refreshing and closing panels without Validate writes nothing: above all,
    # no relay is switched.
    writes = ask_meter(meter, "writes")
    if writes != "WRITES":
        raise RuntimeError(f"panels opened and closed wrote to the meter: {writes}")


def wait_records(meter, least, seconds):
    """Waits until the meter has served at least `least` file records (function 20)."""
    end = time.time() + seconds
    while function_count(meter, 20) < least:
        if time.time() > end:
            raise RuntimeError(f"fewer than {least} records were downloaded")
        time.sleep(0.2)


LOAD_CURVE_RECORDS = 6
# The two download panels and their tables: a download is watched through the height the
# panel's other controls leave on the screen, not a slit of a few rows.
HISTORIC_TABLE, LOAD_CURVE_TABLE = (12, 7), (14, 7)


def check_download_table(panel_and_table):
    panel, table = panel_and_table
    height = RUN["fit"].control_rect(panel, table)[3]
    frame, screen = RUN["fit"].panel_frame(panel)
    if frame[3] * 10 < screen[3] * 8 or height * 10 < screen[3] * 4:
        raise RuntimeError(f"panel {panel} is {frame[3]} px high and its table {height} px on "
                           f"a screen of {screen[3]} px")


def logger_panels(d, name, artifacts, meter):
    open_panel(d, MAIN_LOGGER, "Data logger")
    take(name, artifacts, "logger_module.png", 0.3)
    # The historic records, the whole logger from record 0 (neither choice ticked). The
    # close box during the download stops it and closes the panel once the stop is seen.
    historic = open_panel(d, 9, "Historic records")
    ask_meter(meter, "forget")
    press(d, "Tab", 2)
    press(d, "space")  # Download
    wait_records(meter, 8, 10)
    take(name, artifacts, "historic_records.png", 0.3)
    check_download_table(HISTORIC_TABLE)
    close_window(d, historic)
    module = wait_window(d, "Data logger")
    served = function_count(meter, 20)
    time.sleep(0.6)  # a download still running would ask for more records meanwhile
    if function_count(meter, 20) != served:
        raise RuntimeError("the historic download went on after its panel was closed")
    focus(d, module)
    close_to(d, module, "Zorvek1")
    # The load curve by count: a few records from the first day of the current month, from
    # the same meter that has just served the historic records.
    load_curve = open_panel(d, 1, "Load curve")
    press(d, "Tab")
    press(d, "space")  # By count: its fields and Download come alive
    press(d, "Tab")
    type_text(d, "1")  # day
    press(d, "Tab", 2)
    type_text(d, "0")  # hour
    press(d, "Tab")
    type_text(d, str(LOAD_CURVE_RECORDS))
    ask_meter(meter, "forget")
    press(d, "Tab")
    press(d, "space")  # Download
    wait_records(meter, LOAD_CURVE_RECORDS, 10)
    take(name, artifacts, "load_curve.png", 0.5)
    check_download_table(LOAD_CURVE_TABLE)
    if function_count(meter, 20) != LOAD_CURVE_RECORDS:
        raise RuntimeError(f"the load curve asked for {function_count(meter, 20)} records, "
                           f"not {LOAD_CURVE_RECORDS}")
    close_to(d, load_curve, "Zorvek1")


# The main panel's number and its TCP-port field, the control before its link switch.
MAIN_PANEL, MAIN_TCP_PORT = 1, 5


def back_to_switch(d):
    """Puts the focus on the main panel's link switch, where each scenario starts: a click
    in the TCP-port field, found through the fit report, then Tab."""
    main_panel = wait_window(d, "Zorvek1")
    focus(d, main_panel)
    x, y, w, h = RUN["fit"].control_rect(MAIN_PANEL, MAIN_TCP_PORT)
    scale = float(RUN["scale"] or 1)
    click(d, main_panel, int((x + w / 2) * scale), int((y + h / 2) * scale))
    press(d, "Tab")


def every_panel(d, name, artifacts, meter):
    """Every panel and child panel in one session, each scenario from the link switch."""
    for scenario in (live_readings, reading_panels, configuration_panels, logger_panels):
        if scenario != live_readings:
            back_to_switch(d)
        scenario(d, name, artifacts, meter)
    main_panel = wait_window(d, "Zorvek1")
    screenshot(name, os.path.join(artifacts, "main_panel.png"))
    focus(d, main_panel)


def main():
    program, artifacts = os.path.abspath(sys.argv[1]), sys.argv[2]
    scenario = sys.argv[3] if len(sys.argv) > 3 else "first-start"
    findings = f"fit_check_{scenario}.txt"
    if scenario == "every-panel":
        RUN.update(language=("1", "Español"), screen="1920x1080", scale="1.25")
        artifacts = os.path.join(artifacts, "es_scaled")
    os.makedirs(artifacts, exist_ok=True)
    server, name, d = start_xvfb()
    work = tempfile.mkdtemp(prefix="zorvek1-e2e-")
    report = os.path.join(work, "fit.json")
    RUN["fit"] = fit_check.FitCheck(report)
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb",
               ZORVEK1_SETTINGS=os.path.join(work, "settings.json"), ZORVEK1_FIT_REPORT=report)
    env.pop("QT_SCALE_FACTOR", None)
    if RUN["scale"]:
        env["QT_SCALE_FACTOR"] = RUN["scale"]
    procs = []

    def start():
        procs.append(subprocess.Popen([program], env=env, cwd=work))
        return procs[-1]

    try:
        # Scenarios against the simulated meter, and whether they talk to it while they run.
        with_meter = {"live-readings": (live_readings, False),
                      "reading-panels": (reading_panels, False),
                      "configuration-panels": (configuration_panels, True),
                      "logger-panels": (logger_panels, True),
                      "every-panel": (every_panel, True)}
        if scenario in with_meter:
            drive, control = with_meter[scenario]
            proc = against_meter(d, start, work,
                                 lambda meter: drive(d, name, artifacts, meter), control)
        else:
            proc = first_start(d, name, artifacts, start)
        code = proc.wait(timeout=60)
        print(f"exit code {code}")
        fitted = RUN["fit"].write(os.path.join(artifacts, findings))
        return 0 if code == 0 and fitted else 1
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
