#include <QRandomGenerator>
#include <QTest>

#include "engine/wrapper.h"
#include "referencewrap.h"

using ostravel::WrapMode;
using ostravel::Wrapper;

Q_DECLARE_METATYPE(ostravel::WrapMode)

namespace {

const auto kModes = {WrapMode::AfterNWords, WrapMode::AfterNChars, WrapMode::AfterNCharsWholeWords};

QByteArray takeOutput(Wrapper& wrapper)
{
    QByteArray bytes(wrapper.output().data(), qsizetype(wrapper.output().size()));
    wrapper.output().clear();
    return bytes;
}

// Feeds the text in pieces of the sizes random gives, draining the output between pieces.
QByteArray streamWrap(WrapMode mode, int n, const QByteArray& text, QRandomGenerator& random,
                      int largestPiece, ostravel::LineBreak lineBreak = ostravel::LineBreak::CrLf,
                      ostravel::WrapTarget target = ostravel::bestWrapTarget())
{
    Wrapper wrapper(mode, n, lineBreak, target);
    QByteArray out;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype piece =
            qMin<qsizetype>(random.bounded(1, largestPiece + 1), text.size() - at);
        wrapper.feed(text.constData() + at, size_t(piece));
        out += takeOutput(wrapper);
        at += piece;
    }
    wrapper.finish();
    return out + takeOutput(wrapper);
}

} // namespace

class TestWrapper : public QObject
{
    Q_OBJECT

private slots:
    void rawText_data();
    void rawText();
    void anyPieceSizesGiveTheSameAsTheRules();
    void emitsAsItGoesOnOneEndlessLine_data();
    void emitsAsItGoesOnOneEndlessLine();
};

void TestWrapper::rawText_data()
{
    QTest::addColumn<WrapMode>("mode");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const auto chars = WrapMode::AfterNChars;
    QTest::newRow("empty stream is one empty line")
        << chars << 1 << QByteArray() << QByteArray("\r\n");
    QTest::newRow("single line end")
        << WrapMode::AfterNWords << 1 << QByteArray("\n") << QByteArray("\r\n");
    QTest::newRow("no extra line after the last end")
        << chars << 2 << QByteArray("ab\n") << QByteArray("ab\r\n");
    QTest::newRow("mixed line ends")
        << chars << 1 << QByteArray("a\r\nb\rc\nd") << QByteArray("a\r\nb\r\nc\r\nd\r\n");
    QTest::newRow("CR CR is two lines")
        << chars << 1 << QByteArray("a\r\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("LF CR is two line ends")
        << chars << 1 << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb\r\n");
    QTest::newRow("BOM alone") << WrapMode::AfterNWords << 1 << QByteArray("\xEF\xBB\xBF")
                               << QByteArray("\xEF\xBB\xBF\r\n");
    QTest::newRow("half a BOM is text")
        << chars << 1 << QByteArray("\xEF\xBB") << QByteArray("\xEF\r\n\xBB\r\n");
    QTest::newRow("NUL is a character")
        << chars << 1 << QByteArray("\0\0\0", 3) << QByteArray("\0\r\n\0\r\n\0\r\n", 9);
}

void TestWrapper::rawText()
{
    QFETCH(WrapMode, mode);
    QFETCH(int, n);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // Whole, and byte by byte: a CR at the end of one piece must pair with the LF of the next.
    for (int largest : {int(input.size()) + 1, 1}) {
        QRandomGenerator random(1);
        QCOMPARE(streamWrap(mode, n, input, random, largest), expected);
    }
}

void TestWrapper::anyPieceSizesGiveTheSameAsTheRules()
{
    const QByteArrayList pieces{"a",     "bb", " ",   " ",    "  ", "é",  "\xff",
                                "€",     "𝄞",  "xyz", "\r\n", "\n", "\r", QByteArray("\0", 1),
                                "wordy", "\t"};
    QRandomGenerator random(42);
    // Short texts with small n meet every boundary; long ones with wider n take the vector
    // block paths and switch between plain and multi-byte windows.
    for (int round = 0; round < 4000; ++round) {
        const bool longText = round % 4 == 3;
        QByteArray text = random.bounded(8) == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        const int length = random.bounded(0, longText ? 400 : 40);
        for (int i = 0; i < length; ++i) {
            QByteArray piece = pieces[random.bounded(int(pieces.size()))];
            // Long texts keep long lines: most of their line ends become words.
            if (longText && (piece.contains('\n') || piece.contains('\r')) && random.bounded(10))
                piece = "word";
            text += piece;
        }
        const int n = longText ? random.bounded(8, 60) : random.bounded(1, 10);
        const QByteArrayList lines = referenceSplitLines(text);
        for (auto mode : kModes) {
            const QByteArray expected = referenceWrap(mode, n, lines);
            // Every instruction set the processor has, in every piece size.
            for (auto target : {ostravel::WrapTarget::Plain, ostravel::WrapTarget::Sse2,
                                ostravel::WrapTarget::Avx2}) {
                if (!ostravel::hasWrapTarget(target))
                    continue;
                for (int largest : {1, 3, 64, 5000}) {
                    const QByteArray actual = streamWrap(mode, n, text, random, largest,
                                                         ostravel::LineBreak::CrLf, target);
                    if (actual != expected) {
                        qWarning() << ostravel::wrapModeName(mode) << "n" << n << "target"
                                   << int(target) << "pieces up to" << largest << "text" << text;
                        QCOMPARE(actual, expected);
                    }
                }
            }
            // LF alone ends the same lines: input line ends never reach the output, so every
            // CR LF there is a line break.
            const QByteArray lf = streamWrap(mode, n, text, random, 64, ostravel::LineBreak::Lf);
            if (lf != QByteArray(expected).replace("\r\n", "\n")) {
                qWarning() << ostravel::wrapModeName(mode) << "n" << n << "LF, text" << text;
                QCOMPARE(lf, QByteArray(expected).replace("\r\n", "\n"));
            }
        }
    }
}

void TestWrapper::emitsAsItGoesOnOneEndlessLine_data()
{
    QTest::addColumn<WrapMode>("mode");
    QTest::addColumn<QByteArray>("unit");
    QTest::newRow("words, no space") << WrapMode::AfterNWords << QByteArray("x");
    QTest::newRow("chars, multi-byte") << WrapMode::AfterNChars << QByteArray("€");
    QTest::newRow("whole words, no space") << WrapMode::AfterNCharsWholeWords << QByteArray("x");
    QTest::newRow("whole words, short words")
        << WrapMode::AfterNCharsWholeWords << QByteArray("ab ");
}

void TestWrapper::emitsAsItGoesOnOneEndlessLine()
{
    QFETCH(WrapMode, mode);
    QFETCH(QByteArray, unit);
    // A 64 MiB line with no line end: what goes in must come out (all but the small held
    // part), or a file without line breaks would have to fit in memory.
    const int n = 32767;
    Wrapper wrapper(mode, n);
    const QByteArray piece = unit.repeated((1 << 20) / unit.size());
    qsizetype in = 0;
    qsizetype out = 0;
    for (int i = 0; i < 64; ++i) {
        wrapper.feed(piece.constData(), size_t(piece.size()));
        in += piece.size();
        out += qsizetype(wrapper.output().size());
        wrapper.output().clear();
        QVERIFY2(in - out <= qsizetype(wrapper.maxHeldBytes()),
                 qPrintable(QStringLiteral("held %1 bytes").arg(in - out)));
    }
}

QTEST_GUILESS_MAIN(TestWrapper)
#include "tst_wrapper.moc"
