/*
 * Checks how the texts for hours and minutes become a number of seconds. One function lists pairs
 * of texts with the result expected, and the other passes each pair to seconds_from_entries, with
 * no window or application object. The rows run from plain sums through odd text to sums beyond
 * qint64, which must stop at its limits.
 */
#include "countdown/set_action.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class test_set_action : public QObject {
    Q_OBJECT

private slots:
    void seconds_from_hours_and_minutes_data();
    void seconds_from_hours_and_minutes();
};

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();
constexpr qint64 smallest = std::numeric_limits<qint64>::min();

} // namespace

void test_set_action::seconds_from_hours_and_minutes_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<qint64>("seconds");

    QTest::newRow("one hour") << "1" << "0" << qint64(3600);
    QTest::newRow("hours empty") << "" << "10" << qint64(600);
    QTest::newRow("sixty minutes") << "0" << "60" << qint64(3600);
    QTest::newRow("both empty") << "" << "" << qint64(0);
    QTest::newRow("both zero") << "0" << "0" << qint64(0);
    QTest::newRow("negative hours") << "-1" << "0" << qint64(-3600);
    QTest::newRow("negative minutes") << "0" << "-30" << qint64(-1800);
    QTest::newRow("mixed signs") << "-1" << "59" << qint64(-60);
    QTest::newRow("fraction counts as zero") << "1.5" << "2" << qint64(120);
    QTest::newRow("letters count as zero") << "abc" << "5" << qint64(300);
    QTest::newRow("full-width hours") << u"\uff12"_s << "" << qint64(7200);
    // The escape takes four hex digits, so this is U+3000, a wide space, followed by the digit 2:
    // 3600 + 120.
    QTest::newRow("white space around") << " 1 " << u"\u30002"_s << qint64(3720);

    QTest::newRow("largest exact") << "2562047788015215" << "30" << qint64(9223372036854775800);
    QTest::newRow("one minute past the range") << "2562047788015215" << "31" << largest;
    // Too long for qint64, yet it must count as huge and not as zero, as unreadable text does.
    QTest::newRow("huge hours") << "99999999999999999999" << "" << largest;
    QTest::newRow("huge minutes") << "" << "99999999999999999999" << largest;
    QTest::newRow("hugely negative hours") << "-99999999999999999999" << "0" << smallest;
    // Limiting each part before adding would give -1 here; only the sum may be limited.
    QTest::newRow("huge hours, hugely negative minutes")
        << "9223372036854775807" << "-9223372036854775808" << largest;
    // The hours make 9223372036854775860 minutes, already past qint64, but 52 remain after the
    // subtraction: 3120 seconds.
    QTest::newRow("huge parts that nearly cancel")
        << "153722867280912931" << "-9223372036854775808" << qint64(3120);
}

void test_set_action::seconds_from_hours_and_minutes()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(qint64, seconds);
    QCOMPARE(seconds_from_entries(hours, minutes), seconds);
}

QTEST_APPLESS_MAIN(test_set_action)
#include "test_set_action.moc"
