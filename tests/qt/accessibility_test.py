"""The real program as a screen reader finds it on the AT-SPI bus, used with the keyboard alone.

Run by accessibility_test.sh, which gives it a session bus of its own and stand-ins for the
shutdown commands first on PATH:
    accessibility_test.py PROGRAM WORKING-DIRECTORY
"""

import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_reading import IDLE_TEXT, Failure, check, find_window, pump_until, text_of  # noqa: E402

# Roles are compared by value: their names change between releases of at-spi2-core (2.46 calls a
# push button "push button", 2.56 "button").
BUTTON = pyatspi.ROLE_PUSH_BUTTON
TEXT = pyatspi.ROLE_TEXT
# What each control is, as (role, name, description, focusable), in the order the window makes
# them. A screen reader reads the role and the name, and the description after them.
CONTROLS = [
    (BUTTON, "设定", "按小时和分钟开始倒计时", True),
    (TEXT, "小时", "", True),
    (TEXT, "分钟", "", True),
    (BUTTON, "无作用", "", False),
    (BUTTON, "最小化", "", True),
    (BUTTON, "关闭", "关闭程序，不会关机", True),
    (TEXT, "剩余秒数", "倒计时的秒数，到零时关机", True),
]


def described(accessible):
    """An accessible as (role, name)."""
    try:
        return (accessible.getRole(), accessible.name)
    except Exception:  # An object that is already gone says nothing any more.
        return (None, "(gone)")


class Listener:
    """Keeps what the program announces: focus changes and text changes."""

    def __init__(self):
        self.events = []
        for kind in ("object:text-changed", "object:state-changed:focused"):
            pyatspi.Registry.registerEventListener(self.keep, kind)

    def keep(self, event):
        data = event.any_data if isinstance(event.any_data, str) else ""
        self.events.append((event.type, described(event.source), event.detail1, data))

    def text_changes_of(self, name):
        return [e for e in self.events if e[0].startswith("object:text-changed")
                and e[1] == (TEXT, name)]

    def focused(self, role, name):
        return any(e[0] == "object:state-changed:focused" and e[1] == (role, name) and e[2] == 1
                   for e in self.events)


def read_tree(window):
    """Reads the window as a screen reader does and checks every control's role, name and state."""
    check(window.name == "定时关机", "window named %r" % window.name)
    controls = [window.getChildAtIndex(i) for i in range(window.childCount)][1:]
    found = [(c.getRole(), c.name, c.description,
              c.getState().contains(pyatspi.STATE_FOCUSABLE)) for c in controls]
    check(found == CONTROLS, "controls are %r" % found)
    for control in controls:
        if control.getRole() == TEXT:
            check(control.getState().contains(pyatspi.STATE_EDITABLE),
                  "%r is not editable" % (described(control),))
    status_line = controls[-1]
    attributes = dict(a.split(":", 1) for a in status_line.getAttributes())
    check("live" not in attributes and "container-live" not in attributes,
          "the status line is a live region: %r" % attributes)
    return {c.name: c for c in controls}


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def press(listener, key, role, name):
    xdotool("key", key)
    pump_until(lambda: listener.focused(role, name), 30, "%s on %s %r" % (key, role, name))


def counts_down_unannounced(listener, status_line, turns):
    """Sees the ticker rewrite the line on several turns, with no text change announced."""
    listener.events.clear()
    seen = [text_of(status_line)]

    def another_turn():
        if text_of(status_line) != seen[-1]:
            seen.append(text_of(status_line))
        return len(seen) > turns

    pump_until(another_turn, 30, "the count to go on")
    check(all(t.endswith("秒后关机") for t in seen), "the line showed %r" % seen)
    announced = listener.text_changes_of("剩余秒数")
    check(not announced, "the ticker's rewrites were announced: %r" % announced)
    return seen


def counts_from(status_line, start):
    """Whether the line counts down from the given number, ten turns at the most."""
    text = text_of(status_line)
    count = text[:-len("秒后关机")]
    return text.endswith("秒后关机") and count.isdigit() and start - 10 <= int(count) < start


def enter_slowly_over_a_count(status_line, work):
    """Enters 100 as dictation and switch access do, through AT-SPI's EditableText, 1.3 s from
    one character to the next, over a running count: the count waits for the whole number."""
    editable = status_line.queryEditableText()
    editable.setTextContents("600")
    pump_until(lambda: counts_from(status_line, 600), 30, "the count from 600")
    editable.setTextContents("1")
    for position in (1, 2):
        time.sleep(1.3)
        editable.insertText(position, "0", 1)
    pump_until(lambda: counts_from(status_line, 100), 30, "the count from 100")
    calls = os.path.join(work, os.pardir, "calls.log")
    check(not os.path.exists(calls) or os.path.getsize(calls) == 0,
          "the shutdown was asked for while 100 was entered")


def run(program, work):
    with open(os.path.join(work, "关机.txt"), "w", encoding="ascii") as settings:
        settings.write("time=7200")
    listener = Listener()
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], cwd=work, env=environment)
    try:
        window = pump_until(lambda: find_window(process.pid), 30, "the window on the bus")
        controls = read_tree(window)
        status_line = controls["剩余秒数"]
        pump_until(lambda: text_of(status_line) == IDLE_TEXT, 30, "the idle text")
        check((text_of(controls["小时"]), text_of(controls["分钟"])) == ("2", "0"),
              "the entries were not filled from the settings file")

        print("The keyboard alone: the hours have the focus, Tab goes to set, Space starts")
        window_id = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(process.pid)], check=True, capture_output=True,
                                   text=True).stdout.split()[0]
        xdotool("windowfocus", "--sync", window_id)
        pump_until(lambda: listener.focused(TEXT, "小时"), 30, "the focus on the hours")
        xdotool("key", "ctrl+a")
        xdotool("type", "0")
        press(listener, "Tab", TEXT, "分钟")
        xdotool("type", "1")
        press(listener, "Tab", BUTTON, "设定")
        listener.events.clear()
        xdotool("key", "space")
        pump_until(lambda: text_of(status_line) in ("60秒后关机", "59秒后关机"), 30,
                   "the count from Space on set")
        with open(os.path.join(work, "关机.txt"), encoding="ascii") as settings:
            check(settings.read() == "time=60", "the settings were not saved")
        check(listener.text_changes_of("剩余秒数"), "the set button's count was not reported")

        print("The count runs unannounced, with the focus elsewhere and on the line itself")
        counts_down_unannounced(listener, status_line, 3)
        press(listener, "Tab", TEXT, "剩余秒数")
        seen = counts_down_unannounced(listener, status_line, 3)
        print("  read when asked: %s" % ", ".join(seen))

        print("Typing into the line is reported as usual")
        listener.events.clear()
        xdotool("key", "End")
        xdotool("type", "0")
        pump_until(lambda: listener.text_changes_of("剩余秒数"), 30, "the typed text reported")

        print("A count entered through EditableText, a character at a time, waits for the entry")
        enter_slowly_over_a_count(status_line, work)

        print("Tab goes on to close and minimise and round to the hours; Space on close ends it")
        press(listener, "Tab", BUTTON, "关闭")
        press(listener, "Tab", BUTTON, "最小化")
        press(listener, "Tab", TEXT, "小时")
        press(listener, "shift+Tab", BUTTON, "最小化")
        press(listener, "shift+Tab", BUTTON, "关闭")
        xdotool("key", "space")
        check(process.wait(timeout=30) == 0, "the program exited with %d" % process.returncode)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    try:
        run(os.path.abspath(sys.argv[1]), sys.argv[2])
    except (Failure, subprocess.TimeoutExpired) as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
