#!/usr/bin/python3
"""Stands in for logind on a test's private system bus, for the real desktops that ask it.

Owns org.freedesktop.login1 and records in the log, one line a call, what logind's manager is
asked: "CanPowerOff", "PowerOff True", "Inhibit sleep ... block", ... It answers every "Can..."
question with the answer given (yes, no, challenge, na), and powers off nothing: PowerOff and the
like only record. Inhibit hands out one end of a pipe, whose closing it records. One session,
the caller's, is what GetSession, GetSessionByPID and ListSessions name, so that session managers
that look for their own session find it.

    stand_in_logind.py --log FILE [--can ANSWER]

Prints "ready" once the name is taken; ends when the bus goes.
"""

import argparse
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"
SESSION_PATH = "/org/freedesktop/login1/session/stand_in"
SEAT_PATH = "/org/freedesktop/login1/seat/seat0"
USER_PATH = "/org/freedesktop/login1/user/_%d" % os.getuid()


class Recorder:
    def __init__(self, path):
        self.path = path

    def line(self, text):
        with open(self.path, "a", encoding="utf-8") as log:
            log.write(text + "\n")


class Manager(dbus.service.Object):
    def __init__(self, bus, log, can):
        super().__init__(bus, "/org/freedesktop/login1")
        self.log = log
        self.can = can
        self.locks = 0

    def _asked(self, method, *arguments):
        self.log.line(" ".join([method] + [str(argument) for argument in arguments]))

    @dbus.service.method(MANAGER, out_signature="s")
    def CanPowerOff(self):
        self._asked("CanPowerOff")
        return self.can

    @dbus.service.method(MANAGER, out_signature="s")
    def CanReboot(self):
        self._asked("CanReboot")
        return self.can

    @dbus.service.method(MANAGER, out_signature="s")
    def CanHalt(self):
        self._asked("CanHalt")
        return self.can

    @dbus.service.method(MANAGER, out_signature="s")
    def CanSuspend(self):
        return "na"

    @dbus.service.method(MANAGER, out_signature="s")
    def CanHibernate(self):
        return "na"

    @dbus.service.method(MANAGER, out_signature="s")
    def CanHybridSleep(self):
        return "na"

    @dbus.service.method(MANAGER, out_signature="s")
    def CanSuspendThenHibernate(self):
        return "na"

    @dbus.service.method(MANAGER, out_signature="s")
    def CanRebootToFirmwareSetup(self):
        return "na"

    @dbus.service.method(MANAGER, in_signature="b")
    def PowerOff(self, interactive):
        self._asked("PowerOff", bool(interactive))

    @dbus.service.method(MANAGER, in_signature="b")
    def Reboot(self, interactive):
        self._asked("Reboot", bool(interactive))

    @dbus.service.method(MANAGER, in_signature="b")
    def Halt(self, interactive):
        self._asked("Halt", bool(interactive))

    @dbus.service.method(MANAGER, in_signature="b")
    def Suspend(self, interactive):
        self._asked("Suspend", bool(interactive))

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        self.locks += 1
        lock = "L%d" % self.locks
        self._asked("Inhibit", what, who, why, mode, "->", lock)
        kept, handed = os.pipe()
        log = self.log

        def closed(_source, _condition):
            log.line("closed %s" % lock)
            os.close(kept)
            return False

        GLib.io_add_watch(kept, GLib.IO_HUP | GLib.IO_ERR, closed)
        handed_out = dbus.types.UnixFd(handed)
        os.close(handed)
        return handed_out

    @dbus.service.method(MANAGER, out_signature="a(ssssuu)")
    def ListInhibitors(self):
        return dbus.Array([], signature="(ssssuu)")

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, _session_id):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetSessionByPID(self, _pid):
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.method(MANAGER, in_signature="u", out_signature="o")
    def GetUser(self, _uid):
        return dbus.ObjectPath(USER_PATH)

    @dbus.service.method(MANAGER, out_signature="a(susso)")
    def ListSessions(self):
        return dbus.Array(
            [("stand_in", dbus.UInt32(os.getuid()), "root", "seat0", dbus.ObjectPath(SESSION_PATH))],
            signature="(susso)")

    @dbus.service.method(MANAGER, in_signature="b")
    def SetRebootToFirmwareSetup(self, _enable):
        pass

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForShutdown(self, start):
        pass


class Session(dbus.service.Object):
    """The caller's session, with the properties that session managers read."""

    def __init__(self, bus):
        super().__init__(bus, SESSION_PATH)

    def _properties(self):
        return {
            "Id": "stand_in",
            "Active": True,
            "Remote": False,
            "Class": "user",
            "Type": "x11",
            "State": "active",
            "Name": "root",
            "User": dbus.Struct((dbus.UInt32(os.getuid()), dbus.ObjectPath(USER_PATH))),
            "Seat": dbus.Struct(("seat0", dbus.ObjectPath(SEAT_PATH))),
            "IdleHint": False,
            "LockedHint": False,
        }

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, _interface, name):
        return self._properties()[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, _interface):
        return self._properties()

    @dbus.service.method(SESSION)
    def Activate(self):
        pass

    @dbus.service.method(SESSION, in_signature="b")
    def SetIdleHint(self, _idle):
        pass

    @dbus.service.method(SESSION, in_signature="b")
    def SetLockedHint(self, _locked):
        pass

    @dbus.service.signal(SESSION)
    def Lock(self):
        pass

    @dbus.service.signal(SESSION)
    def Unlock(self):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--can", default="yes", choices=["yes", "no", "challenge", "na"])
    options = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    log = Recorder(options.log)
    objects = [Manager(bus, log, options.can), Session(bus)]
    name = dbus.service.BusName("org.freedesktop.login1", bus, do_not_queue=True)
    loop = GLib.MainLoop()
    bus.call_on_disconnection(lambda _connection: loop.quit())
    print("ready", flush=True)
    loop.run()
    del name, objects


if __name__ == "__main__":
    sys.exit(main())
