// What one turn of the countdown costs: the status line read, decided and rewritten on the GUI
// thread and the ticker thread woken back, with no pause between turns. Timed from one rewrite
// of the program's own status line, in its shown window, to the next, on Qt's offscreen platform:
// first with the line's repaints held back, which gives the round trip alone, then with the
// repaint that Qt does after each rewrite.
// Prints one line: for each, the median and the 99th percentile in microseconds; then the turns
// timed in each.

#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt_text/qt_text.h"
#include "countdown/status_line.h"
#include "countdown/ticker.h"
#include "recording_runner.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using clock_type = std::chrono::steady_clock;

constexpr std::size_t warm_up_turns = 1000;
constexpr std::size_t timed_turns = 20000;

// The smallest sample that at least the given fraction of all samples do not exceed.
double percentile(std::vector<double> samples, double fraction)
{
    const auto rank = std::size_t(std::ceil(fraction * double(samples.size())));
    const auto nth = samples.begin() + std::ptrdiff_t(std::max<std::size_t>(rank, 1) - 1);
    std::nth_element(samples.begin(), nth, samples.end());
    return *nth;
}

std::vector<double> microseconds_between(const std::vector<clock_type::time_point> &stamps)
{
    std::vector<double> gaps;
    for (std::size_t i = 1; i < stamps.size(); ++i)
        gaps.push_back(
            std::chrono::duration<double, std::micro>(stamps[i] - stamps[i - 1]).count());
    return gaps;
}

// Runs a ticker with no pause on the status line and times its turns, warm-up left out.
std::vector<double> time_turns(QLineEdit *status_line)
{
    std::vector<clock_type::time_point> rewrites;
    rewrites.reserve(warm_up_turns + timed_turns + 1);
    const QMetaObject::Connection timing =
        QObject::connect(status_line, &QLineEdit::textChanged, status_line, [&rewrites] {
            rewrites.push_back(clock_type::now());
            // Ends the event loop with the window still open, as quit() would close it.
            if (rewrites.size() == warm_up_turns + timed_turns + 1)
                QCoreApplication::exit(0);
        });

    const auto call = std::make_shared<recorded_call>();
    {
        countdown_ticker ticker(qt_status_line_host(status_line),
                                shut_down_with_command(recording_runner(call)),
                                std::chrono::milliseconds(0));
        ticker.start();
        QCoreApplication::exec();
    }
    QObject::disconnect(timing);
    // The turn that the ticker queued last is still waiting; it must not run into the next timing.
    QCoreApplication::sendPostedEvents();

    if (call->at || rewrites.size() != warm_up_turns + timed_turns + 1) {
        std::fputs("turn_bench: the count ended before every turn was timed\n", stderr);
        std::exit(1);
    }
    rewrites.erase(rewrites.begin(), rewrites.begin() + std::ptrdiff_t(warm_up_turns));
    return microseconds_between(rewrites);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    // Nothing clicks the set button, so no settings file is written.
    const main_window ui =
        build_main_window(QStringLiteral(ASSETS_DIR), QSize(800, 600), QString());
    const std::unique_ptr<QWidget> window(ui.window);
    ui.window->show();
    // A count that no run of the benchmark can bring to zero.
    ui.entry(window_part::status_line)
        ->setText(to_qstring(countdown_text(std::numeric_limits<std::int64_t>::max())));

    ui.entry(window_part::status_line)->setUpdatesEnabled(false);
    const std::vector<double> round_trips = time_turns(ui.entry(window_part::status_line));
    ui.entry(window_part::status_line)->setUpdatesEnabled(true);
    const std::vector<double> with_repaints = time_turns(ui.entry(window_part::status_line));

    std::printf("%.1f %.1f %.1f %.1f %zu\n", percentile(round_trips, 0.5),
                percentile(round_trips, 0.99), percentile(with_repaints, 0.5),
                percentile(with_repaints, 0.99), timed_turns);
    return 0;
}
