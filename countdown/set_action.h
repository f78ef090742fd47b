#pragma once

#include <QStringView>
#include <QtGlobal>

// The number of seconds that the hours and minutes entries ask for. An entry that holds no whole
// number counts as 0; no range is enforced, and a result beyond 64 bits is clamped to the nearest
// end of the range, never wrapped.
qint64 seconds_from_entries(QStringView hours, QStringView minutes);
