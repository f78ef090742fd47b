/*
 * Checks the texts of the status line and the decision made on each turn of the countdown.
 * decide_turn is given nothing but the line's text, so the count lives in that text. It answers
 * with a Turn: whether to shut down, and a new text if the line is to change. The table tests look
 * at single turns, and the last test feeds each new text back in until the shutdown.
 */
#include "countdown/status_line.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class test_status_line : public QObject {
    Q_OBJECT

private slots:
    void fixed_texts();
    void countdown_text_forms_data();
    void countdown_text_forms();
    void one_turn_data();
    void one_turn();
    void count_runs_down_to_the_shutdown_data();
    void count_runs_down_to_the_shutdown();
};

void test_status_line::fixed_texts()
{
    // The characters are given as code points here and typed directly in the tables below, so the
    // two spellings check each other.
    QCOMPARE(countdown_suffix, u"\u79d2\u540e\u5173\u673a"_s);
    QCOMPARE(idle_text, u"x\u79d2\u540e\u5173\u673a\uff0cby.Morvane"_s);
    QCOMPARE(bad_count_text, u"xx\u79d2\u540e\u5173\u673a"_s);
}

void test_status_line::countdown_text_forms_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("positive") << qint64(120) << u"120秒后关机"_s;
    QTest::newRow("zero") << qint64(0) << u"0秒后关机"_s;
    QTest::newRow("negative") << qint64(-3600) << u"-3600秒后关机"_s;
    QTest::newRow("largest") << std::numeric_limits<qint64>::max()
                             << u"9223372036854775807秒后关机"_s;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min()
                              << u"-9223372036854775808秒后关机"_s;
}

void test_status_line::countdown_text_forms()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(countdown_text(seconds), text);
}

void test_status_line::one_turn_data()
{
    // A null new_text means the turn leaves the line alone.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("new_text");
    QTest::addColumn<bool>("shut_down");

    const QString idle = idle_text.toString();
    const QString bad = bad_count_text.toString();
    // A default-built QString is null, while "" is empty but not null. A row that expects no new
    // text has to use this one, because one_turn tells the two apart with isNull().
    const QString unchanged;

    QTest::newRow("empty line gets the idle text") << "" << idle << false;
    QTest::newRow("idle text stays") << idle << unchanged << false;
    QTest::newRow("count goes down") << u"3秒后关机"_s << u"2秒后关机"_s << false;
    // Reaching zero does not shut down yet: 0 is shown for one turn, and the turn that finds it
    // there shuts down.
    QTest::newRow("one goes to zero") << u"1秒后关机"_s << u"0秒后关机"_s << false;
    QTest::newRow("zero shuts down") << u"0秒后关机"_s << unchanged << true;
    QTest::newRow("negative shuts down") << u"-5秒后关机"_s << unchanged << true;
    QTest::newRow("bare number") << "10" << u"9秒后关机"_s << false;
    QTest::newRow("bare zero shuts down") << "0" << unchanged << true;
    QTest::newRow("spaces around the number") << u" 7 秒后关机"_s << u"6秒后关机"_s << false;
    // The suffix is taken out wherever it stands and the rest is joined: 1 and 2 become 12, and
    // one less is 11.
    QTest::newRow("suffix inside the number") << u"1秒后关机2"_s << u"11秒后关机"_s << false;
    QTest::newRow("suffix twice") << u"秒后关机5秒后关机"_s << u"4秒后关机"_s << false;
    QTest::newRow("full-width digits") << u"\uff11\uff10秒后关机"_s << u"9秒后关机"_s << false;
    QTest::newRow("digit typed behind a count") << u"120秒后关机"_s << u"119秒后关机"_s << false;
    QTest::newRow("letters") << "abc" << bad << false;
    QTest::newRow("fraction") << u"1.5秒后关机"_s << bad << false;
    // Without the suffix nothing is left, yet this is a bad count; the idle text is for a line
    // that was empty to begin with.
    QTest::newRow("suffix alone") << countdown_suffix.toString() << bad << false;
    QTest::newRow("white space alone") << u"\u3000"_s << bad << false;
    // The same text is expected as a new text, not as "unchanged", unlike the idle text above.
    QTest::newRow("bad-count text stays bad") << bad << bad << false;
    // The idle text is recognised only as a whole. With a character missing it is read as a count,
    // and fails.
    QTest::newRow("idle text with a letter deleted") << idle.chopped(1) << bad << false;
    QTest::newRow("idle text with its x deleted") << idle.mid(1) << bad << false;
    // The count is first clamped to 9223372036854775807, then lowered by one, hence the 6 at the
    // end.
    QTest::newRow("huge count is clamped, not wrapped")
        << u"99999999999999999999秒后关机"_s << u"9223372036854775806秒后关机"_s << false;
    // Clamped to the smallest qint64, from which one more could not be taken; a count below zero
    // shuts down with no new text.
    QTest::newRow("hugely negative count shuts down")
        << u"-99999999999999999999秒后关机"_s << unchanged << true;
}

void test_status_line::one_turn()
{
    QFETCH(QString, text);
    QFETCH(QString, new_text);
    QFETCH(bool, shut_down);

    const Turn turn = decide_turn(text);
    QCOMPARE(turn.shut_down, shut_down);
    // Compares presence first, so a missing or an unwanted new text fails here and the block below
    // only has to compare contents.
    QCOMPARE(turn.new_text.has_value(), !new_text.isNull());
    if (turn.new_text)
        QCOMPARE(*turn.new_text, new_text);
}

void test_status_line::count_runs_down_to_the_shutdown_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("turns");

    // Three shows 2, 1 and 0, and the fourth turn shuts down. Zero and negative counts shut down
    // on their first turn.
    QTest::newRow("three") << qint64(3) << 4;
    QTest::newRow("one") << qint64(1) << 2;
    QTest::newRow("zero") << qint64(0) << 1;
    QTest::newRow("negative") << qint64(-5) << 1;
    QTest::newRow("two minutes") << qint64(120) << 121;
}

// A count of N shows N - 1 down to 0 and shuts down on the turn after that: N + 1 turns.
void test_status_line::count_runs_down_to_the_shutdown()
{
    QFETCH(qint64, start);
    QFETCH(int, turns);

    QString line = countdown_text(start);
    // Covers the turns before the last one; with turns at 1 the body is skipped and the starting
    // line itself must shut down.
    for (int turn_number = 1; turn_number < turns; ++turn_number) {
        const Turn turn = decide_turn(line);
        QVERIFY(!turn.shut_down);
        QVERIFY(turn.new_text.has_value());
        QCOMPARE(*turn.new_text, countdown_text(start - turn_number));
        // The next turn reads what this one wrote, so countdown_text must produce a form that
        // decide_turn can read.
        line = *turn.new_text;
    }
    QVERIFY(decide_turn(line).shut_down);
}

QTEST_APPLESS_MAIN(test_status_line)
#include "test_status_line.moc"
