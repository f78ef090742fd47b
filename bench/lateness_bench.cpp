// How late a real count ends: a count of 20 with the ticker's own one-second pause, from the
// first turn to the shutdown call, against the 20 pauses it should take. On Qt's offscreen
// platform, with a recording command runner.
// Prints one line: the lateness per turn and in all, in microseconds, and the turns counted.

#include "app/qt/qt_status_line.h"
#include "app/qt_text/qt_text.h"
#include "countdown/shutdown_command.h"
#include "countdown/status_line.h"
#include "countdown/ticker.h"
#include "recording_runner.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <optional>

namespace
{

using clock_type = std::chrono::steady_clock;

constexpr int count = 20;
constexpr std::chrono::seconds pause(1);
constexpr std::chrono::milliseconds settle_time(500);

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QLineEdit status_line;
    status_line.show();
    status_line.setText(to_qstring(countdown_text(count)));

    std::optional<clock_type::time_point> first_turn;
    QObject::connect(&status_line, &QLineEdit::textChanged, &app, [&] {
        if (!first_turn)
            first_turn = clock_type::now();
    });

    const auto call = std::make_shared<recorded_call>();
    countdown_ticker ticker(qt_status_line_host(&status_line),
                            shut_down_with_command(recording_runner(call)), pause);
    // Started once the window has settled, as a count set in the running program would be, so
    // that the first turn is not held up by the first paint.
    QTimer::singleShot(settle_time, &app, [&ticker] { ticker.start(); });
    app.exec();

    const std::lock_guard lock(call->mutex);
    if (!first_turn || !call->at || call->command != shutdown_command()) {
        std::fputs("lateness_bench: the count did not end in the shutdown call\n", stderr);
        return 1;
    }
    const auto late =
        std::chrono::duration<double, std::micro>(*call->at - *first_turn - count * pause);
    std::printf("%.1f %.1f %d\n", late.count() / count, late.count(), count);
    return 0;
}
