"""Checks that the panels on screen show every control whole.

The program, started with ZORVEK1_FIT_REPORT naming a file, rewrites that file twice a
second with what it shows of each panel of its panel file (platform/ui/ui_fit_report.h):
the panel's frame on the screen, the place of each control and of each control's caption
in the panel, and every text that a control shows cut. A panel fits when it lies inside
the screen, every control and caption lies inside the panel, none lies over another, and
no text is cut.
"""
import json
import os
import time


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return min(ax + aw, bx + bw) > max(ax, bx) and min(ay + ah, by + bh) > max(ay, by)


def item_name(item):
    return f"control {item['control']}" + (" caption" if item["part"] == "caption" else "")


def panel_problems(panel):
    """What does not fit in one panel's report, as lines of text."""
    problems = []
    if not inside(panel["frame"], panel["screen"]):
        problems.append(f"window {panel['frame']} is not inside the screen {panel['screen']}")
    items = [i for i in panel["items"] if i["rect"][2] > 0 and i["rect"][3] > 0]
    for item in items:
        if not inside(item["rect"], panel["client"]):
            problems.append(f"{item_name(item)} at {item['rect']} is outside the panel "
                            f"{panel['client']}")
    for n, a in enumerate(items):
        for b in items[n + 1:]:
            if overlap(a["rect"], b["rect"]):
                problems.append(f"{item_name(a)} at {a['rect']} overlaps {item_name(b)} "
                                f"at {b['rect']}")
    problems += panel["cut"]
    return problems


class FitCheck:
    def __init__(self, report):
        self.report = report
        self.lines = []
        self.failed = False

    def _read_after(self, moment, seconds=5.0):
        """The first report written after `moment`, so it shows what the screenshot shows."""
        end = time.time() + seconds
        while time.time() < end:
            try:
                if os.path.getmtime(self.report) > moment:
                    with open(self.report) as f:
                        return json.load(f)
            except (OSError, ValueError):
                pass
            time.sleep(0.1)
        return None

    def wait_filled(self, seconds):
        """Waits until every table of the panels on screen shows values: a panel's first
        refresh may take longer than its timer's interval."""
        end = time.time() + seconds
        while time.time() < end:
            report = self._read_after(time.time())
            tables = [i for p in (report or {"panels": []})["panels"] for i in p["items"]
                      if "filled" in i]
            if all(t["filled"] > 0 for t in tables):
                return
        raise RuntimeError("a table on screen shows no values")

    def _panel(self, panel_number):
        report = self._read_after(time.time())
        for panel in (report or {"panels": []})["panels"]:
            if panel["panel"] == panel_number:
                return panel
        raise RuntimeError(f"panel {panel_number} is not on screen")

    def control_rect(self, panel_number, control):
        """Where a control of a panel on screen is, in the panel's coordinates."""
        for item in self._panel(panel_number)["items"]:
            if (item["control"], item["part"]) == (control, "widget"):
                return item["rect"]
        raise RuntimeError(f"control {control} of panel {panel_number} is not on screen")

    def panel_frame(self, panel_number):
        """A panel's frame on the screen, and the screen's area."""
        panel = self._panel(panel_number)
        return panel["frame"], panel["screen"]

    def check(self, picture, moment):
        report = self._read_after(moment)
        if report is None:
            # Run-time dialogs (the first-start language choice) are no panels of the file.
            self.lines.append(f"{picture}: no panel of the panel file on screen")
            return
        for panel in report["panels"]:
            where = f"{picture}: panel {panel['panel']} '{panel['title']}'"
            problems = panel_problems(panel)
            if problems:
                self.failed = True
                self.lines += [f"{where}: {problem}" for problem in problems]
            else:
                self.lines.append(f"{where}: fits ({panel['frame'][2]}x{panel['frame'][3]}, "
                                  f"{len(panel['items'])} controls and captions)")

    def write(self, path):
        """Writes the findings beside the screenshots; True when every panel fitted."""
        with open(path, "w") as f:
            f.write("\n".join(self.lines) + "\n")
        for line in self.lines:
            if "fits (" not in line:
                print(f"fit check: {line}")
        return not self.failed
