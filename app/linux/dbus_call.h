#pragma once

#include "app/linux/dbus_address.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <functional>
#include <limits>

class QObject;

// How long a call waits for its answer: libdbus's default of 25 s, after which the call ends
// with a NoReply error, or for as long as the answer takes (libdbus's DBUS_TIMEOUT_INFINITE).
inline constexpr int default_time_out = -1;
inline constexpr int no_time_out = std::numeric_limits<int>::max();

// Places a call without waiting for it. The reply, or the error that stands for it (no bus, no
// such service, no answer in time), comes later on the context's thread; none comes once the
// context is gone.
void call_async(QObject *context, const QDBusConnection &bus, const QDBusMessage &call,
                std::function<void(const QDBusMessage &reply)> on_reply,
                int time_out_ms = default_time_out);

// Places a call whose answer does not matter, such as letting go of a hold.
void call_and_forget(const QDBusConnection &bus, const QDBusMessage &call);

// Whether the reply is an answer, not an error, and carries the given D-Bus signature.
bool answers_with(const QDBusMessage &reply, const char *signature);
