#include "text/unicode_properties.h"

#include <QChar>
#include <QTest>

// The generated tables against Qt's own Unicode data, code point by code point. Qt may know an
// older version of Unicode; code points that are unassigned there are left out, and every other
// difference is a fault in the tables or in how they are read.
class test_unicode_tables : public QObject
{
    Q_OBJECT

  private slots:
    void tables_agree_with_qt();
};

void test_unicode_tables::tables_agree_with_qt()
{
    QCOMPARE(QString::fromLatin1(unicode_version().data(), qsizetype(unicode_version().size())),
             QStringLiteral("15.0.0"));
    int digits = 0;
    int spaces = 0;
    QStringList differences;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (QChar::unicodeVersion(c) == QChar::Unicode_Unassigned)
            continue;
        const bool qt_digit = QChar::category(c) == QChar::Number_DecimalDigit;
        const int qt_value = qt_digit ? QChar::digitValue(c) : -1;
        if (decimal_digit_value(c) != qt_value)
            differences << QStringLiteral("U+%1 digit %2, Qt %3")
                               .arg(uint(c), 4, 16, QChar(u'0'))
                               .arg(decimal_digit_value(c))
                               .arg(qt_value);
        if (is_white_space(c) != QChar::isSpace(c))
            differences << QStringLiteral("U+%1 white space %2, Qt %3")
                               .arg(uint(c), 4, 16, QChar(u'0'))
                               .arg(is_white_space(c))
                               .arg(QChar::isSpace(c));
        digits += qt_digit;
        spaces += QChar::isSpace(c);
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 20).join(u'\n')));
    // Guards against a comparison that passes because it compares nothing.
    QVERIFY(digits >= 650);
    QCOMPARE(spaces, 25);
}

QTEST_APPLESS_MAIN(test_unicode_tables)
#include "test_unicode_tables.moc"
