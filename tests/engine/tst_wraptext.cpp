/*
 * Checks WrapText, which turns a list of lines into one byte array wrapped after n words, after n
 * characters, or after n characters without breaking words, with CR LF after every output line.
 * The wraps rows are checked against both WrapText and referenceWrap, so the reference that the
 * random test relies on is itself held to hand-worked output. Further tests cover line ends inside
 * a given line, the percentages passed to a progress callback, an empty list, the accepted range
 * of n, and thousands of random inputs compared with referenceWrap.
 */
#include <QRandomGenerator>
#include <QTest>

#include "engine/wraptext.h"
#include "referencewrap.h"

using ostravel::WrapMode;
using ostravel::WrapText;

// Needed so WrapMode can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ostravel::WrapMode)

namespace {

// Expected texts are written with "\n" for each CR LF, so the tables read like the output.
QByteArray crlf(QByteArray text)
{
    // The text is taken by value, so replace edits a copy: "ab\n\ncd\n" becomes
    // "ab\r\n\r\ncd\r\n". Rows with multi-byte text spell their CR LF out instead.
    return text.replace("\n", "\r\n");
}

} // namespace

class TestWrapText : public QObject
{
    Q_OBJECT

private slots:
    // Each _data function fills a table whose rows QTest runs, one at a time, through the slot of
    // the same name.
    void wraps_data();
    void wraps();
    void lineEndInsideALine_data();
    void lineEndInsideALine();
    void progress_data();
    void progress();
    void emptyListGivesNothing();
    void refusesWidthOutOfRange_data();
    void refusesWidthOutOfRange();
    void agreesWithTheRulesOnRandomText();
};

// Each row gives the mode, n, the input lines and the exact expected bytes, BOM and line ends
// included.
void TestWrapText::wraps_data()
{
    QTest::addColumn<WrapMode>("mode");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("expected");

    const auto words = WrapMode::AfterNWords;
    const auto chars = WrapMode::AfterNChars;
    const auto whole = WrapMode::AfterNCharsWholeWords;

    // The worked examples.
    QTest::newRow("words: n=3 seven words")
        << words << 3 << QByteArrayList{"a b c d e f g"} << crlf("a b c\nd e f\ng\n");
    // Only two words against n = 3, so the single line comes out as it went in.
    QTest::newRow("words: fewer than n") << words << 3 << QByteArrayList{"a b"} << crlf("a b\n");
    // Splitting on single spaces gives the words "a", "" and "b": three words, so the line fits n
    // = 3 unchanged.
    QTest::newRow("words: double space is an empty word")
        << words << 3 << QByteArrayList{"a  b"} << crlf("a  b\n");
    // Ten characters at n = 4 are cut 4 + 4 + 2.
    QTest::newRow("chars: n=4 ten chars")
        << chars << 4 << QByteArrayList{"abcdefghij"} << crlf("abcd\nefgh\nij\n");
    // Eight characters fill two lines exactly; the cut after the last one adds no empty third
    // line.
    QTest::newRow("chars: multiple of n, no empty line after")
        << chars << 4 << QByteArrayList{"abcdefgh"} << crlf("abcd\nefgh\n");
    // A word fits while the line up to its end stays within n, and the space after it stays on the
    // line uncounted. "The quick brown" ends at exactly 15, so it stays with its space, and "fox"
    // would take the line from 16 to 19, so it starts the next line.
    QTest::newRow("whole: quick brown fox")
        << whole << 15 << QByteArrayList{"The quick brown fox jumps"}
        << crlf("The quick brown \nfox jumps\n");
    // "verylongword" is 12 characters against n = 3: it is not cut but gets a line of its own,
    // keeping its space, and "b" after it again cannot join it.
    QTest::newRow("whole: overlong word stands alone")
        << whole << 3 << QByteArrayList{"a verylongword b"} << crlf("a \nverylongword \nb\n");

    // Empty lines and lines of spaces.
    for (auto mode : {words, chars, whole}) {
        // The mode's name prefixes each row name, converted with toLatin1 because newRow takes
        // bytes.
        const QByteArray name = ostravel::wrapModeName(mode).toLatin1();
        // One empty input line still gives one CR LF in every mode.
        QTest::newRow(name + ": one empty line") << mode << 5 << QByteArrayList{""} << crlf("\n");
        QTest::newRow(name + ": empty line between")
            << mode << 5 << QByteArrayList{"ab", "", "cd"} << crlf("ab\n\ncd\n");
        // n = 40 against a 9-character line: every mode leaves it as it is, double and trailing
        // spaces included.
        QTest::newRow(name + ": n at least the line")
            << mode << 40 << QByteArrayList{"x a b  c "} << crlf("x a b  c \n");
    }
    // Only the first line loses its leading spaces, so it becomes empty while the second line
    // keeps all three.
    QTest::newRow("words: first line of spaces loses them")
        << words << 10 << QByteArrayList{"   ", "   "} << crlf("\n   \n");
    // The trim comes after the split: "  a b" is the words "", "", "a" and "b", so the first
    // output line holds "", "" and "a", which trims to "a", and "b" goes to the next. "  c" on the
    // second line is three words and keeps its spaces.
    QTest::newRow("words: leading spaces of the first line only")
        << words << 3 << QByteArrayList{"  a b", "  c"} << crlf("a\nb\n  c\n");
    // Only spaces are trimmed; the tab stays as the start of the word.
    QTest::newRow("words: trim stops at a tab")
        << words << 5 << QByteArrayList{" \ta"} << crlf("\ta\n");
    // Character mode counts spaces like any other character: five spaces at n = 2 give 2 + 2 + 1.
    QTest::newRow("chars: spaces are cut like letters")
        << chars << 2 << QByteArrayList{"x", "     "} << crlf("x\n  \n  \n \n");

    // n = 1.
    QTest::newRow("words: n=1 empty word, empty line")
        << words << 1 << QByteArrayList{"a  b"} << crlf("a\n\nb\n");
    QTest::newRow("chars: n=1") << chars << 1 << QByteArrayList{"abc"} << crlf("a\nb\nc\n");
    // "ab" and "cd" are each longer than n = 1, so each stands alone with the space after it; "e"
    // fits exactly.
    QTest::newRow("whole: n=1 keeps trailing spaces")
        << whole << 1 << QByteArrayList{"ab cd e"} << crlf("ab \ncd \ne\n");

    // Exact fits.
    QTest::newRow("words: exactly n words")
        << words << 3 << QByteArrayList{"a b c"} << crlf("a b c\n");
    // A fourth word at n = 3 starts a second line.
    QTest::newRow("words: n+1 words")
        << words << 3 << QByteArrayList{"a b c d"} << crlf("a b c\nd\n");
    QTest::newRow("chars: exactly n") << chars << 3 << QByteArrayList{"abc"} << crlf("abc\n");
    // "ab " takes 3 characters and "cd" brings the line to exactly 5, so it is not moved.
    QTest::newRow("whole: last word that fits is not broken")
        << whole << 5 << QByteArrayList{"ab cd"} << crlf("ab cd\n");

    // Trailing spaces.
    QTest::newRow("words: line ending in a space")
        << words << 5 << QByteArrayList{"a b "} << crlf("a b \n");
    // "a " is 2 characters; the empty word after the space adds nothing, so the line stays within
    // n = 2.
    QTest::newRow("whole: empty last word fits")
        << whole << 2 << QByteArrayList{"a "} << crlf("a \n");
    // "ab " is already 3 characters, so even the empty word after the space does not fit n = 2 and
    // makes an empty line.
    QTest::newRow("whole: empty last word does not fit")
        << whole << 2 << QByteArrayList{"ab "} << crlf("ab \n\n");
    // After an overlong word and its space the line is past n, so the empty word after it again
    // makes an empty line.
    QTest::newRow("whole: empty last word after an overlong word")
        << whole << 3 << QByteArrayList{"verylong "} << crlf("verylong \n\n");

    // Characters are code points; undecodable bytes and NUL are characters of their own.
    QTest::newRow("chars: multi-byte never split")
        << chars << 2 << QByteArrayList{"äöü"} << QByteArray("äö\r\nü\r\n");
    // Each character counts as one whatever its byte length, so n = 1 gives one character per
    // line.
    QTest::newRow("chars: four-byte characters")
        << chars << 1 << QByteArrayList{"𝄞€"} << QByteArray("𝄞\r\n€\r\n");
    // "äöü x" is 5 characters though 8 bytes, so it fits n = 5.
    QTest::newRow("whole: accented word counted in characters")
        << whole << 5 << QByteArrayList{"äöü x"} << QByteArray("äöü x\r\n");
    // At n = 3 the three accented letters fill the line and "x" would take it to 5, so "x" moves
    // down.
    QTest::newRow("whole: accented word that does not fit")
        << whole << 3 << QByteArrayList{"äöü x"} << QByteArray("äöü \r\nx\r\n");
    // Each of the four bytes, the undecodable ones and NUL alike, counts as one character: 2 + 2
    // at n = 2.
    QTest::newRow("chars: undecodable bytes and NUL")
        << chars << 2 << QByteArrayList{QByteArray("\xff\xfe\0a", 4)}
        << QByteArray("\xff\xfe\r\n\0a\r\n", 8);
    // As the row name says, each of these five bytes counts alone: 2 + 2 + 1 at n = 2.
    QTest::newRow("chars: overlong and surrogate forms count per byte")
        << chars << 2 << QByteArrayList{"\xC0\xAF\xED\xA0\x80"}
        << QByteArray("\xC0\xAF\r\n\xED\xA0\r\n\x80\r\n");
    // Only spaces separate words: "a\tb" is one word, so n = 1 keeps it whole.
    QTest::newRow("words: tab belongs to the word")
        << words << 1 << QByteArrayList{"a\tb c"} << crlf("a\tb\nc\n");

    // A byte-order mark stays in front and is not counted.
    QTest::newRow("chars: BOM not counted") << chars << 2
                                            << QByteArrayList{"\xEF\xBB\xBF"
                                                              "abc"}
                                            << QByteArray("\xEF\xBB\xBF"
                                                          "ab\r\nc\r\n");
    // The BOM is written first, and the trimming of leading spaces then applies to what follows
    // it.
    QTest::newRow("words: BOM then leading space trimmed")
        << words << 5 << QByteArrayList{"\xEF\xBB\xBF a"}
        << QByteArray("\xEF\xBB\xBF"
                      "a\r\n");
    // Only the start of the first line holds a BOM; on the second line the three bytes are text,
    // one character at n = 1, so they stay together on one line.
    QTest::newRow("chars: BOM on a later line is text")
        << chars << 1 << QByteArrayList{"", "\xEF\xBB\xBF"} << QByteArray("\r\n\xEF\xBB\xBF\r\n");
}

// Each row is checked twice: WrapText must give the expected bytes and referenceWrap must agree,
// so the random test below compares against a reference that passes these worked examples.
void TestWrapText::wraps()
{
    QFETCH(WrapMode, mode);
    QFETCH(int, n);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, expected);
    QCOMPARE(WrapText(mode, n, lines), expected);
    QCOMPARE(referenceWrap(mode, n, lines), expected);
}

// Each row holds an input line end inside a list entry; the expected text shows where each one
// ends an output line.
void TestWrapText::lineEndInsideALine_data()
{
    QTest::addColumn<WrapMode>("mode");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("expected");

    // The reader never gives such lines; a caller that does gets what a file holding them
    // would give.
    QTest::newRow("chars: CR LF, LF and CR inside a line")
        << WrapMode::AfterNChars << 5 << QByteArrayList{"ab\r\ncd\nef\rgh"}
        << crlf("ab\ncd\nef\ngh\n");
    // The CR ending "ab\r" and the end of that entry make one line end, not two, so no empty line
    // appears between "ab" and "cd".
    QTest::newRow("whole: CR at a line's end pairs with its end")
        << WrapMode::AfterNCharsWholeWords << 5 << QByteArrayList{"ab\r", "cd"} << crlf("ab\ncd\n");
    // The lone CR splits the entry into "a b" and "c d e"; at n = 2 the second gives "c d" and
    // "e".
    QTest::newRow("words: lone CR between words")
        << WrapMode::AfterNWords << 2 << QByteArrayList{"a b\rc d e"} << crlf("a b\nc d\ne\n");
}

// Only WrapText is checked here; referenceWrap is not given these rows.
void TestWrapText::lineEndInsideALine()
{
    QFETCH(WrapMode, mode);
    QFETCH(int, n);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, expected);
    QCOMPARE(WrapText(mode, n, lines), expected);
}

// Words mode reports 100·k/count after line k; the other two report 100·k/(count−1) from k = 0, as
// 0, 50, 100 for three lines. With one line every mode reports just 100.
void TestWrapText::progress_data()
{
    QTest::addColumn<WrapMode>("mode");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("words, 3 lines")
        << WrapMode::AfterNWords << 3 << QList<double>{100.0 / 3, 200.0 / 3, 100};
    QTest::newRow("chars, 3 lines") << WrapMode::AfterNChars << 3 << QList<double>{0, 50, 100};
    QTest::newRow("whole, 5 lines")
        << WrapMode::AfterNCharsWholeWords << 5 << QList<double>{0, 25, 50, 75, 100};
    QTest::newRow("words, 1 line") << WrapMode::AfterNWords << 1 << QList<double>{100};
    QTest::newRow("chars, 1 line") << WrapMode::AfterNChars << 1 << QList<double>{100};
    QTest::newRow("whole, 1 line") << WrapMode::AfterNCharsWholeWords << 1 << QList<double>{100};
}

// Every line is "some words here" at n = 2; the lambda records each percentage passed to the
// callback.
void TestWrapText::progress()
{
    QFETCH(WrapMode, mode);
    QFETCH(int, lineCount);
    QFETCH(QList<double>, expected);

    QByteArrayList lines;
    for (int i = 0; i < lineCount; ++i)
        lines << "some words here";
    QList<double> reported;
    WrapText(mode, 2, lines, [&](double percent) { reported << percent; });
    // The counts are compared first, so that indexing reported below stays in range.
    QCOMPARE(reported.size(), expected.size());
    // Compared within 1e-9 because 100.0 / 3 is not exact in a double.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(qAbs(reported[i] - expected[i]) < 1e-9, qPrintable(QString::number(reported[i])));
}

// An empty list gives an empty result and no progress call, unlike one empty line, which gives a
// CR LF.
void TestWrapText::emptyListGivesNothing()
{
    int calls = 0;
    QCOMPARE(WrapText(WrapMode::AfterNChars, 3, {}, [&](double) { ++calls; }), QByteArray());
    QCOMPARE(calls, 0);
}

// n from 1 to 32767 is accepted; 0, -1 and 32768 just outside must be refused in every mode.
void TestWrapText::refusesWidthOutOfRange_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("-1") << -1 << false;
    QTest::newRow("32768") << 32768 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("32767") << 32767 << true;
}

void TestWrapText::refusesWidthOutOfRange()
{
    QFETCH(int, n);
    QFETCH(bool, accepted);
    for (auto mode :
         {WrapMode::AfterNWords, WrapMode::AfterNChars, WrapMode::AfterNCharsWholeWords}) {
        bool threw = false;
        try {
            WrapText(mode, n, {"a b c"});
        } catch (const std::invalid_argument& error) {
            threw = true;
            // A refusal must be std::invalid_argument whose message names the upper bound 32767;
            // any other exception is not caught here.
            QVERIFY(QByteArray(error.what()).contains("32767"));
        }
        QCOMPARE(threw, !accepted);
    }
}

void TestWrapText::agreesWithTheRulesOnRandomText()
{
    // Short words from a small alphabet make every boundary case common: exact fits, empty
    // words, runs of spaces, multi-byte and undecodable characters at a cut.
    const QByteArrayList pieces{"a", "bb", " ", " ", "  ", "é", "\xff", "\t", "€", "𝄞", "xyz"};
    // A fixed seed makes every run generate the same inputs, so a failure repeats.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 4000; ++round) {
        QByteArrayList lines;
        // One to four lines of 0 to 13 pieces each, and below n from 1 to 11, as bounded excludes
        // its upper end.
        const int lineCount = random.bounded(1, 5);
        for (int l = 0; l < lineCount; ++l) {
            QByteArray line;
            const int length = random.bounded(0, 14);
            for (int i = 0; i < length; ++i)
                line += pieces[random.bounded(int(pieces.size()))];
            lines << line;
        }
        const int n = random.bounded(1, 12);
        for (auto mode :
             {WrapMode::AfterNWords, WrapMode::AfterNChars, WrapMode::AfterNCharsWholeWords}) {
            const QByteArray expected = referenceWrap(mode, n, lines);
            const QByteArray actual = WrapText(mode, n, lines);
            // The warning prints the mode, n and lines before QCOMPARE stops the test, so the
            // failing input can be rebuilt.
            if (actual != expected) {
                qWarning() << "mode" << ostravel::wrapModeName(mode) << "n" << n << "lines"
                           << lines;
                QCOMPARE(actual, expected);
            }
        }
    }
}

// Runs the tests without a widget application, as none of them shows a window.
QTEST_GUILESS_MAIN(TestWrapText)
#include "tst_wraptext.moc"
