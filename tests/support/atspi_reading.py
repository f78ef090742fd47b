"""Reading the real program through the AT-SPI bus, as a screen reader does: what the tests that
drive it from Python share."""

import time

import pyatspi
from gi.repository import GLib

IDLE_TEXT = "x秒后关机，by.Morvane"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump_until(condition, seconds, what):
    """Serves the AT-SPI events while waiting for a condition, for at most the given time."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        result = condition()
        if result:
            return result
        check(time.monotonic() < deadline, "timed out waiting for " + what)
        time.sleep(0.05)


def find_window(pid):
    """The first window of the application that the process runs, once it is on the bus."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and application.get_process_id() == pid and \
                application.childCount > 0:
            return application.getChildAtIndex(0)
    return None


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)
