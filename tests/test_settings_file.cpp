/*
 * Checks how a stored duration in seconds is read from settings text, written back, and split into
 * the hours and minutes that pre-fill the entries. Each _data slot fills a table, and Qt Test runs
 * the slot of the same name once per row. Two round trips tie the functions together:
 * settings_text with parse_settings, and hours_minutes with seconds_from_entries for whole
 * minutes.
 */
#include "countdown/set_action.h"
#include "settings/settings_file.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

// Qt Test finds the slots through the meta-object, so a test and its table are paired by name
// alone: stored_duration takes its rows from stored_duration_data. A QFETCH variable must match a
// column in name and type.
class test_settings_file : public QObject {
    Q_OBJECT

private slots:
    void stored_duration_data();
    void stored_duration();
    void unreadable_duration_data();
    void unreadable_duration();
    void saved_text_data();
    void saved_text();
    void hours_and_minutes_data();
    void hours_and_minutes();
    void whole_minutes_come_back_data();
    void whole_minutes_come_back();
};

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();
constexpr qint64 smallest = std::numeric_limits<qint64>::min();

} // namespace

void test_settings_file::stored_duration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("default") << "time=3600" << qint64(3600);
    QTest::newRow("no key") << "120" << qint64(120);
    QTest::newRow("line end") << "time=120\n" << qint64(120);
    QTest::newRow("windows line end") << "time=120\r\n" << qint64(120);
    QTest::newRow("spaces around") << "  time=120  " << qint64(120);
    QTest::newRow("space after key") << "time= 120" << qint64(120);
    // Both pieces are readable here, and the later one counts: 600, not 1.
    QTest::newRow("two keys, last wins") << "time=1 time=600" << qint64(600);
    QTest::newRow("two lines, last wins") << "time=1\ntime=600\n" << qint64(600);
    QTest::newRow("negative") << "time=-60" << qint64(-60);
    QTest::newRow("full-width") << u"time=\uff16\uff10"_s << qint64(60);
    // Twenty nines lie beyond the qint64 limit of about 9.22e18; the limit comes back, not an
    // empty result.
    QTest::newRow("huge is clamped") << "time=99999999999999999999" << largest;
}

void test_settings_file::stored_duration()
{
    QFETCH(QString, text);
    QFETCH(qint64, seconds);
    const std::optional<qint64> parsed = parse_settings(text);
    // QVERIFY leaves the function when it fails, so the dereference below is not reached without a
    // value.
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, seconds);
}

void test_settings_file::unreadable_duration_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("key alone") << "time=";
    QTest::newRow("unit") << "time=1h";
    // One unreadable piece spoils the whole text; the good 60 before it is not used as a fallback.
    QTest::newRow("good piece before a bad one") << "time=60 time=x";
    QTest::newRow("other key") << "seconds=60";
}

void test_settings_file::unreadable_duration()
{
    QFETCH(QString, text);
    QVERIFY(!parse_settings(text).has_value());
}

void test_settings_file::saved_text_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("one hour") << qint64(3600) << "time=3600";
    QTest::newRow("ten minutes") << qint64(600) << "time=600";
    QTest::newRow("zero") << qint64(0) << "time=0";
    QTest::newRow("negative") << qint64(-3600) << "time=-3600";
    // The magnitude of this value is one more than the largest qint64, so it cannot be negated on
    // the way to text.
    QTest::newRow("smallest") << smallest << "time=-9223372036854775808";
}

void test_settings_file::saved_text()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(settings_text(seconds), text);
    QCOMPARE(parse_settings(text), std::optional<qint64>(seconds));
}

void test_settings_file::hours_and_minutes_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("hours");
    QTest::addColumn<qint64>("minutes");

    QTest::newRow("one hour") << qint64(3600) << qint64(1) << qint64(0);
    QTest::newRow("one minute") << qint64(60) << qint64(0) << qint64(1);
    QTest::newRow("seconds dropped") << qint64(119) << qint64(0) << qint64(1);
    QTest::newRow("zero") << qint64(0) << qint64(0) << qint64(0);
    // Hours round down, not toward zero, so the minutes stay positive: -60 is -1 hour (-3600) plus
    // 3540 seconds, which is 59 minutes.
    QTest::newRow("minus one minute") << qint64(-60) << qint64(-1) << qint64(59);
    QTest::newRow("minus one hour") << qint64(-3600) << qint64(-1) << qint64(0);
    QTest::newRow("minus one second") << qint64(-1) << qint64(-1) << qint64(59);
    QTest::newRow("largest") << largest << qint64(2562047788015215) << qint64(30);
    // 2562047788015216 hours below zero is 1792 seconds less than the smallest qint64; those 1792
    // seconds give 29 whole minutes.
    QTest::newRow("smallest") << smallest << qint64(-2562047788015216) << qint64(29);
}

void test_settings_file::hours_and_minutes()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, hours);
    QFETCH(qint64, minutes);
    QCOMPARE(hours_minutes(seconds), std::make_pair(hours, minutes));
}

void test_settings_file::whole_minutes_come_back_data()
{
    QTest::addColumn<qint64>("seconds");

    // The extreme rows are cut to whole minutes because leftover seconds are dropped. For the
    // smallest, the hours times 3600 alone lie below the qint64 range, and only adding the 30
    // minutes brings the sum back into it.
    for (const qint64 seconds : {qint64(0), qint64(60), qint64(-60), qint64(3600), qint64(-3600),
                                 qint64(5400), qint64(-5460), qint64(86400 * 365),
                                 largest / 60 * 60, smallest / 60 * 60})
        QTest::addRow("%lld", static_cast<long long>(seconds)) << seconds;
}

// What the entries are pre-filled with gives the stored duration back when the user clicks set.
void test_settings_file::whole_minutes_come_back()
{
    QFETCH(qint64, seconds);
    const auto [hours, minutes] = hours_minutes(seconds);
    // The hours alone carry the sign: -5460 seconds is -2 hours and 29 minutes.
    QVERIFY(minutes >= 0 && minutes < 60);
    QCOMPARE(seconds_from_entries(QString::number(hours), QString::number(minutes)), seconds);
}

// No application object is created, so what is tested here has to work without one.
QTEST_APPLESS_MAIN(test_settings_file)
#include "test_settings_file.moc"
