/*
 * Checks that parseWidthEntry turns typed width text into a kind and a whole number under a given
 * locale. The data slot lists each text with its locale and expected outcome, and the test slot
 * parses each row and compares both fields.
 */
#include <QTest>

#include "commands/widthentry.h"

using ostravel::parseWidthEntry;
using ostravel::WidthEntry;

class TestWidthEntry : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
};

void TestWidthEntry::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("n");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Only a truly empty text is Empty. Two blanks alone give NotNumeric, yet blanks around digits
    // are accepted, as the "blanks around" row shows.
    QTest::newRow("empty") << "" << english << int(WidthEntry::Empty) << 0;
    QTest::newRow("blanks are not empty") << "  " << english << int(WidthEntry::NotNumeric) << 0;
    QTest::newRow("letters") << "abc" << english << int(WidthEntry::NotNumeric) << 0;
    QTest::newRow("whole") << "80" << english << int(WidthEntry::Valid) << 80;
    QTest::newRow("blanks around") << " 12 " << english << int(WidthEntry::Valid) << 12;
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.6 goes up to 3.
    QTest::newRow("2.5 to even 2") << "2.5" << english << int(WidthEntry::Valid) << 2;
    QTest::newRow("3.5 to even 4") << "3.5" << english << int(WidthEntry::Valid) << 4;
    QTest::newRow("2.6 up") << "2.6" << english << int(WidthEntry::Valid) << 3;
    // German reads the comma as the decimal mark, so "2,5" is 2.5 and rounds to 2. The dot form
    // "7.5" is still accepted there and gives 8.
    QTest::newRow("locale decimal comma") << "2,5" << german << int(WidthEntry::Valid) << 2;
    QTest::newRow("C form in another locale") << "7.5" << german << int(WidthEntry::Valid) << 8;
    QTest::newRow("exponent") << "1e2" << english << int(WidthEntry::Valid) << 100;
    // Valid widths run from 1 to 32767. Rounding comes before the range check, so 0.5 becomes 0
    // and 32767.5 becomes 32768, both out of range.
    QTest::newRow("largest") << "32767" << english << int(WidthEntry::Valid) << 32767;
    // Every row that is not Valid expects n to be 0.
    QTest::newRow("0.5 rounds to 0") << "0.5" << english << int(WidthEntry::OutOfRange) << 0;
    QTest::newRow("0") << "0" << english << int(WidthEntry::OutOfRange) << 0;
    QTest::newRow("negative") << "-1" << english << int(WidthEntry::OutOfRange) << 0;
    QTest::newRow("too large") << "32768" << english << int(WidthEntry::OutOfRange) << 0;
    QTest::newRow("32767.5 rounds to even, too large")
        << "32767.5" << english << int(WidthEntry::OutOfRange) << 0;
    QTest::newRow("huge") << "1e300" << english << int(WidthEntry::OutOfRange) << 0;
}

void TestWidthEntry::parses()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(int, kind);
    QFETCH(int, n);
    const WidthEntry entry = parseWidthEntry(text, locale);
    // The data column holds the kind as an int, so the enum is cast before comparing.
    QCOMPARE(int(entry.kind), kind);
    QCOMPARE(entry.n, n);
}

QTEST_GUILESS_MAIN(TestWidthEntry)
#include "tst_widthentry.moc"
