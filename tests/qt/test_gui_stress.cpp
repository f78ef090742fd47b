#include "test_seed.h"
#include "test_window_fixture.h"

#include "app/qt/main_window.h"
#include "app/qt/qt_status_line.h"
#include "app/qt_text/qt_text.h"
#include "countdown/set_action.h"
#include "countdown/status_line.h"
#include "countdown/ticker.h"
#include "text/whole_number.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace
{

// Counts the commands the ticker hands over; none may ever come in these tests.
command_runner counter(const std::shared_ptr<std::atomic<int>> &calls)
{
    return [calls](const std::u16string &) {
        ++*calls;
        return 0;
    };
}

// Texts a user may type or paste into the status line. None holds a number of zero or less, or
// one small enough to run out during the test, so no turn ever ends the count.
const QStringList typed_texts = {
    u""_s,
    to_qstring(idle_text),
    to_qstring(bad_count_text),
    u"abc"_s,
    u"12000"_s,
    u"9999秒后关机"_s,
    u" 5000 "_s,
    u"1秒后关机2000"_s,
    u"1_000秒后关机"_s,
    u"\uff19\uff19\uff19\uff19"_s,
    u"\U0001d7d7\U0001d7d7\U0001d7d7\U0001d7d7"_s,
    u"99999999999999999999秒后关机"_s,
    u"\u3000"_s,
};
// Hours as typed; any of them, even one that counts as 0, with at least ten minutes.
const QStringList typed_hours = {u"0"_s,   u"1"_s,   u"99"_s,  u"\uff12"_s,
                                 u" 3 "_s, u"1_0"_s, u"abc"_s, u""_s};
const QStringList typed_minutes = {u"10"_s, u"59"_s, u"\u0665\u0660"_s, u"600"_s, u"99999999999"_s};

// The count a status line shows, e.g. 99 for "99秒后关机".
qint64 shown_count(const QLineEdit *line)
{
    const QString text = line->text();
    return read_whole_number(
               to_u16string(QStringView(text).chopped(qsizetype(countdown_suffix.size()))))
        .value_or(-1);
}

// Sends the key press of a keyboard or input method that types the character.
void press_key(QLineEdit *line, const QString &character)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QCoreApplication::sendEvent(line, &press);
}

// Checks every change of a status line: during an action it must be what the action leaves, at
// any other time what one turn makes of the text before it.
class status_line_watch
{
  public:
    explicit status_line_watch(QLineEdit *line) : before(line->text())
    {
        QObject::connect(line, &QLineEdit::textChanged, &context,
                         [this](const QString &text) { changed(text); });
    }

    template <typename Action> void during(const QString &leaves, const Action &action)
    {
        expected = leaves;
        acting = true;
        action();
        acting = false;
    }

    int turns() const { return turns_seen; }
    QStringList wrong() const { return wrong_changes; }

  private:
    void changed(const QString &text)
    {
        if (!acting)
            ++turns_seen;
        const QString allowed =
            acting ? expected
                   : to_qstring(
                         decide_turn(to_u16string(before)).new_text.value_or(to_u16string(before)));
        if (text != allowed)
            wrong_changes
                << QStringLiteral("'%1' became '%2', not '%3'").arg(before, text, allowed);
        before = text;
    }

    QString before;
    QString expected;
    bool acting = false;
    int turns_seen = 0;
    QStringList wrong_changes;
    QObject context; // last, so that it disconnects before the rest goes
};

// Handles events until the condition holds, for ten seconds at most.
template <typename Condition> bool handle_events_until(const Condition &condition)
{
    const QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(1);
    }
    return true;
}

} // namespace

class test_gui_stress : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void clicks_typing_and_turns_each_land_whole();
    void closing_at_random_moments_never_shuts_down();

  private:
    main_window build();

    std::unique_ptr<QTemporaryDir> work;
    QPointer<QWidget> window;
    std::shared_ptr<std::atomic<int>> calls;
};

void test_gui_stress::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    calls = std::make_shared<std::atomic<int>>(0);
}

void test_gui_stress::cleanup()
{
    delete window;
}

main_window test_gui_stress::build()
{
    return shown_test_window(*work, window);
}

// Thousands of clicks, pasted and typed texts, with turns at a short pause in between wherever the
// event loop lets them in. Every change of the status line must be what one whole click, one whole
// paste, one more typed character or one whole turn on the text before it leaves.
void test_gui_stress::clicks_typing_and_turns_each_land_whole()
{
    QRandomGenerator random(test_seed());
    const main_window ui = build();
    ui.entry(window_part::status_line)->setText(to_qstring(countdown_text(100000)));

    status_line_watch watch(ui.entry(window_part::status_line));

    countdown_ticker ticker(qt_status_line_host(ui.entry(window_part::status_line)),
                            shut_down_with_command(counter(calls)), 1ms);
    ticker.start();
    for (int action = 0; action < 3000; ++action) {
        const QString typed = typed_texts.at(random.bounded(typed_texts.size()));
        switch (random.bounded(3)) {
        case 0:
            ui.entry(window_part::hours_entry)
                ->setText(typed_hours.at(random.bounded(typed_hours.size())));
            ui.entry(window_part::minutes_entry)
                ->setText(typed_minutes.at(random.bounded(typed_minutes.size())));
            watch.during(
                to_qstring(countdown_text(seconds_from_entries(
                    to_u16string(ui.entry(window_part::hours_entry)->text()),
                    to_u16string(ui.entry(window_part::minutes_entry)->text())))),
                [&] { QTest::mouseClick(ui.button(window_part::set_button), Qt::LeftButton); });
            break;
        case 1:
            watch.during(typed, [&] { ui.entry(window_part::status_line)->setText(typed); });
            break;
        default:
            // Typed over a selection of the whole line, one key for each character.
            ui.entry(window_part::status_line)->selectAll();
            for (qsizetype end = 0; end < typed.size();) {
                const QString key = typed.mid(end, typed.at(end).isHighSurrogate() ? 2 : 1);
                end += key.size();
                watch.during(typed.left(end),
                             [&] { press_key(ui.entry(window_part::status_line), key); });
            }
            break;
        }
        // Let turns in: none, those already queued, or those of a millisecond or so.
        const int pause = random.bounded(4);
        if (pause == 1)
            QCoreApplication::processEvents();
        else if (pause >= 2)
            QTest::qWait(1);
    }
    // The ticker is still counting: a count set at the end gets its turn too.
    const QString last = to_qstring(countdown_text(100000));
    watch.during(last, [&] { ui.entry(window_part::status_line)->setText(last); });
    const int turns_before_the_end = watch.turns();
    QTRY_VERIFY(watch.turns() > turns_before_the_end);

    qInfo("%d turns changed the status line between the actions", watch.turns());
    QVERIFY2(watch.wrong().isEmpty(), qPrintable(watch.wrong().mid(0, 5).join(u'\n')));
    QCOMPARE(calls->load(), 0);
}

// A few hundred windows closed at random moments of a count: while it runs, with a turn perhaps
// queued, or at zero with the turn that would shut down still queued. None shuts down, and each
// ticker ends at once.
void test_gui_stress::closing_at_random_moments_never_shuts_down()
{
    QRandomGenerator random(test_seed());
    constexpr qint64 start = 100000;

    for (int close = 0; close < 300; ++close) {
        const main_window ui = build();
        const bool at_zero = random.bounded(4) == 0;
        ui.entry(window_part::status_line)
            ->setText(to_qstring(countdown_text(at_zero ? 0 : start)));
        auto ticker = std::make_unique<countdown_ticker>(
            qt_status_line_host(ui.entry(window_part::status_line)),
            shut_down_with_command(counter(calls)), 1ms);
        ticker->start();

        if (!at_zero) {
            const int turns = random.bounded(6);
            QVERIFY(handle_events_until(
                [&] { return shown_count(ui.entry(window_part::status_line)) <= start - turns; }));
        }
        // No event is handled from here to the close, so a turn can at most wait in the queue.
        std::this_thread::sleep_for(std::chrono::microseconds(random.bounded(2000)));
        if (random.bounded(2))
            QTest::mouseClick(ui.button(window_part::close_button), Qt::LeftButton);
        else
            ui.window->close();

        QVERIFY(handle_events_until([&] { return window.isNull(); }));
        QElapsedTimer ending;
        ending.start();
        ticker.reset();
        QVERIFY2(ending.elapsed() < 2000, qPrintable(QString::number(ending.elapsed())));
    }
    QCOMPARE(calls->load(), 0);
}

QTEST_MAIN(test_gui_stress)
#include "test_gui_stress.moc"
