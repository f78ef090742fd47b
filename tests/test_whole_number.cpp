/*
 * Checks which texts read_whole_number takes as a whole number and which it refuses. Accepted
 * texts give a qint64, clamped to the limits of the type when the number is too large or too
 * small; refused ones give an empty optional, so zero and "no number" stay distinct. The two
 * tables are counterparts: many refused rows are an accepted form with one thing out of place.
 */
#include "countdown/whole_number.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class test_whole_number : public QObject {
    Q_OBJECT

private slots:
    void accepted_forms_data();
    void accepted_forms();
    void refused_forms_data();
    void refused_forms();
};

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();
constexpr qint64 smallest = std::numeric_limits<qint64>::min();

} // namespace

void test_whole_number::accepted_forms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");

    QTest::newRow("plain") << "42" << qint64(42);
    QTest::newRow("zero") << "0" << qint64(0);
    QTest::newRow("plus sign") << "+7" << qint64(7);
    QTest::newRow("minus sign") << "-7" << qint64(-7);
    QTest::newRow("minus zero") << "-0" << qint64(0);
    QTest::newRow("leading zeros") << "007" << qint64(7);
    // Forty-one digits with the value 1: clamping goes by the value, not by the length of the
    // text.
    QTest::newRow("many leading zeros") << QString(40, u'0') + "1" << qint64(1);
    QTest::newRow("space before") << "  12" << qint64(12);
    QTest::newRow("space after") << "12  " << qint64(12);
    QTest::newRow("tab and line end") << "\t5\r\n" << qint64(5);
    // White space around the number goes beyond ASCII: U+3000 here, U+00A0 and U+2003 in the next
    // row.
    QTest::newRow("ideographic space") << u"\u30003\u3000"_s << qint64(3);
    QTest::newRow("no-break and em space") << u"\u00a0\u20039"_s << qint64(9);
    QTest::newRow("space before sign") << " -3" << qint64(-3);
    // A single underscore between two digits is skipped; the refused table has the places where
    // one is not allowed.
    QTest::newRow("underscore") << "1_000" << qint64(1000);
    QTest::newRow("several underscores") << "1_0_0" << qint64(100);
    QTest::newRow("underscore after sign digit") << "-1_5" << qint64(-15);
    QTest::newRow("full-width digits") << u"\uff11\uff10"_s << qint64(10);
    // Digits of different scripts may stand in one number, each counting by its decimal value.
    QTest::newRow("mixed scripts") << u"1\uff12"_s << qint64(12);
    QTest::newRow("arabic-indic") << u"\u0664\u0662"_s << qint64(42);
    QTest::newRow("devanagari") << u"\u096a\u0968"_s << qint64(42);
    QTest::newRow("thai") << u"\u0e57"_s << qint64(7);
    // Each of these digits is a surrogate pair, so two digits take four QChars; reading one QChar
    // at a time would not see a digit.
    QTest::newRow("mathematical bold, outside the BMP") << u"\U0001d7cf\U0001d7ce"_s << qint64(10);
    QTest::newRow("full-width with underscore") << u"\uff11_\uff10"_s << qint64(10);

    QTest::newRow("largest") << "9223372036854775807" << largest;
    // Still in range and not clamped, although its magnitude is one more than the largest qint64.
    QTest::newRow("smallest") << "-9223372036854775808" << smallest;
    QTest::newRow("one past largest") << "9223372036854775808" << largest;
    QTest::newRow("one past smallest") << "-9223372036854775809" << smallest;
    QTest::newRow("twenty nines") << "99999999999999999999" << largest;
    QTest::newRow("minus twenty nines") << "-99999999999999999999" << smallest;
    // Digits go on long after the limit is passed, and the result has to stay at the limit without
    // wrapping.
    QTest::newRow("a thousand digits") << QString(1000, u'7') << largest;
    QTest::newRow("overflow in full-width digits") << QString(25, QChar(0xff19)) << largest;
}

void test_whole_number::accepted_forms()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    const std::optional<qint64> read = read_whole_number(text);
    // Stops the row when nothing was read, before the dereference, and prints the text that was
    // refused.
    QVERIFY2(read.has_value(), qPrintable(text));
    QCOMPARE(*read, value);
}

void test_whole_number::refused_forms_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    // Trimming leaves an empty text, which is refused like the empty row above.
    QTest::newRow("white space only") << u" \u3000\t"_s;
    QTest::newRow("sign only") << "+";
    QTest::newRow("minus only") << " - ";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("two minus signs") << "--1";
    QTest::newRow("sign after digits") << "1-";
    // A space may stand before the sign, as in the accepted " -3", but not between sign and
    // digits.
    QTest::newRow("space after sign") << "- 1";
    QTest::newRow("space inside") << "1 2";
    QTest::newRow("ideographic space inside") << u"1\u30002"_s;
    QTest::newRow("decimal point") << "1.5";
    QTest::newRow("unit") << "1h";
    QTest::newRow("exponent") << "1e3";
    QTest::newRow("hex") << "0x10";
    QTest::newRow("leading underscore") << "_1";
    QTest::newRow("trailing underscore") << "1_";
    QTest::newRow("double underscore") << "1__2";
    QTest::newRow("underscore after sign") << "+_1";
    QTest::newRow("underscore alone") << "_";
    // This character and the next three stand for numbers but are not decimal digits in Unicode,
    // so they are refused, unlike the digits of other scripts.
    QTest::newRow("superscript two") << u"\u00b2"_s;
    QTest::newRow("circled one") << u"\u2460"_s;
    QTest::newRow("roman numeral") << u"\u216b"_s;
    QTest::newRow("chinese numeral") << u"\u4e00"_s;
    // Full-width digits are accepted, but the sign has to be the ASCII one.
    QTest::newRow("full-width plus") << u"\uff0b1"_s;
    QTest::newRow("letters") << "abc";
}

void test_whole_number::refused_forms()
{
    QFETCH(QString, text);
    QVERIFY2(!read_whole_number(text).has_value(), qPrintable(text));
}

QTEST_APPLESS_MAIN(test_whole_number)
#include "test_whole_number.moc"
