"""The real program in a Wayland session, read and clicked through the AT-SPI bus.

Run by wayland_session_test.sh, which starts weston and gives it a session bus of its own and
stand-ins for the shutdown commands first on PATH:
    wayland_session_test.py PROGRAM WORKING-DIRECTORY
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from atspi_reading import IDLE_TEXT, Failure, check, find_window, pump_until, text_of  # noqa: E402

COUNT_SUFFIX = "秒后关机"


def controls_of(window):
    children = [window.getChildAtIndex(i) for i in range(window.childCount)]
    return {c.name: c for c in children if c.name}


def click(button):
    button.queryAction().doAction(0)


def platform_plugins(pid):
    """The Qt platform plugins that the process has loaded."""
    with open("/proc/%d/maps" % pid, encoding="utf-8") as maps:
        return sorted({os.path.basename(line.split()[-1]) for line in maps
                       if "/platforms/" in line})


def counts_down(status_line):
    """Sees the line show at least three counts in turn, each lower than the last."""
    seen = []

    def three_turns():
        text = text_of(status_line)
        if text.endswith(COUNT_SUFFIX) and (not seen or text != seen[-1]):
            seen.append(text)
        return len(seen) >= 3

    pump_until(three_turns, 30, "the count to go on")
    counts = [int(text[:-len(COUNT_SUFFIX)]) for text in seen]
    check(counts == sorted(counts, reverse=True) and counts[0] <= 7200,
          "the line showed %r" % seen)
    return seen


def run(program, work):
    with open(os.path.join(work, "关机.txt"), "w", encoding="ascii") as settings:
        settings.write("time=7200")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], cwd=work, env=environment)
    try:
        window = pump_until(lambda: find_window(process.pid), 30, "the window on the bus")
        plugins = platform_plugins(process.pid)
        check(plugins and all(p.startswith("libqwayland") for p in plugins),
              "Qt's platform plugins loaded: %r" % plugins)
        controls = controls_of(window)
        status_line = controls["剩余秒数"]
        pump_until(lambda: text_of(status_line) == IDLE_TEXT, 30, "the idle text")

        print("  设定 starts the count from the stored two hours")
        click(controls["设定"])
        print("  the line shows %s" % ", ".join(counts_down(status_line)))

        print("  a second start hands over to the running copy and ends with 0")
        second = subprocess.run([program], cwd=work, env=environment, timeout=30,
                                capture_output=True, text=True)
        check(second.returncode == 0,
              "the second start ended with %d: %s" % (second.returncode, second.stderr))
        counts_down(status_line)

        print("  关闭 ends the program")
        click(controls["关闭"])
        check(process.wait(timeout=30) == 0, "the program exited with %d" % process.returncode)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    try:
        run(os.path.abspath(sys.argv[1]), sys.argv[2])
    except (Failure, subprocess.TimeoutExpired, KeyError) as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
