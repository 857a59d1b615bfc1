/*
 * Checks the text scanners against plain reference loops. utf8Length is run on chosen byte
 * sequences, while findLineEnd and the block copies copyPlain, copyChars and copyUntilSpace run on
 * random text. Each block copy exists once per instruction set, so the data rows name a
 * WrapTarget. FETCH_SCANNERS skips a target the processor lacks, and scannersFor picks that
 * target's three functions. The reference loops rebuild each copy's result one step at a time from
 * utf8Length and byte tests, and each copy must return the same counts and leave the same bytes at
 * the front of its output buffer.
 */
#include <QRandomGenerator>
#include <QTest>

#include "engine/textscan.h"
#include "engine/wrapsteps-all.h"

namespace scan = ostravel::scan;
using ostravel::WrapTarget;

Q_DECLARE_METATYPE(ostravel::WrapTarget)

namespace {

// The block scanners as built for one instruction set.
struct Scanners
{
    // Copies leading bytes below 0x80 that are not CR or LF, at most room of them, and returns the
    // count; the tests pass the text's end as readableEnd.
    size_t (*copyPlain)(const char* p, size_t room, const char* readableEnd, char* out);
    // Copies up to k characters, stopping at a line end or the end. It reports the bytes copied,
    // the characters copied, and whether a sequence was cut short while final was false.
    scan::CharCopy (*copyChars)(const char* p, const char* end, size_t k, bool final, char* out);
    // Copies until the k-th space, which is left out, or until a line end. It reports the bytes
    // copied, the spaces copied, and whether it stopped at that space.
    scan::SpaceCopy (*copyUntilSpace)(const char* p, const char* end, size_t k, char* out);
};

Scanners scannersFor(WrapTarget target)
{
    namespace o = ostravel;
    // Each target maps to the three functions built for it, from the plain, sse2 or avx2
    // namespace.
    switch (target) {
    case WrapTarget::Plain:
        return {&o::plain::copyPlain, &o::plain::copyChars, &o::plain::copyUntilSpace};
    case WrapTarget::Sse2:
        return {&o::sse2::copyPlain, &o::sse2::copyChars, &o::sse2::copyUntilSpace};
    case WrapTarget::Avx2:
        return {&o::avx2::copyPlain, &o::avx2::copyChars, &o::avx2::copyUntilSpace};
    }
    return {};
}

// One row per instruction set; those the processor lacks are skipped, and say so.
void addTargetRows()
{
    // Every row is listed here; FETCH_SCANNERS skips the ones the processor cannot run.
    QTest::addColumn<WrapTarget>("target");
    QTest::newRow("plain") << WrapTarget::Plain;
    QTest::newRow("SSE2") << WrapTarget::Sse2;
    QTest::newRow("AVX2") << WrapTarget::Avx2;
}

// Used at the top of a test: it fetches the row's target, skips the row with a message when
// hasWrapTarget is false, and otherwise declares scanners.
#define FETCH_SCANNERS()                                                                           \
    QFETCH(WrapTarget, target);                                                                    \
    if (!ostravel::hasWrapTarget(target))                                                          \
        QSKIP("this processor lacks the instruction set");                                         \
    const Scanners scanners = scannersFor(target)

} // namespace

class TestTextScan : public QObject
{
    Q_OBJECT

private slots:
    void utf8Length_data();
    void utf8Length();
    void vectorScansAgreeWithPlainLoops_data() { addTargetRows(); }
    void vectorScansAgreeWithPlainLoops();
    void charCopyAgreesOnMultiByteText_data() { addTargetRows(); }
    void charCopyAgreesOnMultiByteText();
};

void TestTextScan::utf8Length_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("final");
    QTest::addColumn<int>("expected");

    // Each row gives the bytes at the start of the text, whether more can follow, and the expected
    // length. That length is the byte count of a valid character, 1 for a byte that starts no
    // valid one, or 0 when a cut sequence might still be completed.
    QTest::newRow("ascii") << QByteArray("a") << true << 1;
    QTest::newRow("NUL") << QByteArray("\0", 1) << true << 1;
    QTest::newRow("2-byte é") << QByteArray("é") << true << 2;
    QTest::newRow("3-byte €") << QByteArray("€") << true << 3;
    QTest::newRow("4-byte 𝄞") << QByteArray("𝄞") << true << 4;
    // The largest code point is valid, while one past it and any F5 lead count as a single byte.
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true << 4;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << true << 1;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << true << 1;
    // Overlong forms of each lead and the encoded surrogate give 1, while the last sequence below
    // the surrogates is valid.
    QTest::newRow("overlong C0") << QByteArray("\xC0\xAF") << true << 1;
    QTest::newRow("overlong C1") << QByteArray("\xC1\xBF") << true << 1;
    QTest::newRow("overlong E0") << QByteArray("\xE0\x80\xAF") << true << 1;
    QTest::newRow("overlong F0") << QByteArray("\xF0\x8F\xBF\xBF") << true << 1;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << true << 1;
    QTest::newRow("last before surrogates") << QByteArray("\xED\x9F\xBF") << true << 3;
    QTest::newRow("lone continuation") << QByteArray("\x80") << true << 1;
    QTest::newRow("broken by ASCII") << QByteArray("\xE2\x82"
                                                   "A")
                                     << true << 1;
    // A cut sequence counts as one invalid byte when no more text follows, and as 0, asking for
    // more, when some may.
    QTest::newRow("cut short, final") << QByteArray("\xE2\x82") << true << 1;
    QTest::newRow("cut short, more to come") << QByteArray("\xE2\x82") << false << 0;
    QTest::newRow("lead alone, more to come") << QByteArray("\xF0") << false << 0;
    // 0x20 cannot continue the sequence, so the answer is 1 without waiting for more bytes.
    QTest::newRow("invalid needs no more") << QByteArray("\xF0\x20") << false << 1;
}

void TestTextScan::utf8Length()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, final);
    QFETCH(int, expected);
    // The byte count is passed so the function never reads past the array.
    QCOMPARE(int(scan::utf8Length(bytes.constData(), size_t(bytes.size()), final)), expected);
}

void TestTextScan::vectorScansAgreeWithPlainLoops()
{
    FETCH_SCANNERS();
    // Lengths around the vectors' strides, with the byte sought at every position; NULs and
    // tabs share the block test's first, rough answer with the bytes that really stop a copy.
    QRandomGenerator random(7);
    const char alphabet[] = {'a', ' ', '\r', '\n', '\0', '\t', char(0xC3), char(0xA9), 'z'};
    for (int round = 0; round < 20000; ++round) {
        // Lengths from 0 to 299 cross several vector widths.
        const int length = random.bounded(0, 300);
        QByteArray text(length, 'x');
        // A density of 1 makes every byte an alphabet byte, while 39 leaves most of the text as x.
        const int density = random.bounded(1, 40);
        for (int i = 0; i < length; ++i) {
            if (random.bounded(density) == 0)
                text[i] = alphabet[random.bounded(int(sizeof alphabet))];
        }
        const char* begin = text.constData();
        const char* end = begin + length;
        const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };

        const char* plainEol = begin;
        while (plainEol < end && !isLineEnd(*plainEol))
            ++plainEol;
        // findLineEnd must return the first CR or LF, or end when there is none.
        QCOMPARE(scan::findLineEnd(begin, end), plainEol);

        // Every copy writes into a buffer with the blocks' room, and must leave exactly the
        // bytes it reports.
        QByteArray out(length + 32, '?');
        // room runs from 0 to the whole length, so copyPlain must also stop on room alone.
        const size_t room = size_t(random.bounded(0, length + 1));
        size_t plain = 0;
        // The reference copy stops at room, at the first byte of 0x80 or above, or at CR or LF.
        while (plain < room && static_cast<unsigned char>(begin[plain]) < 0x80 &&
               !isLineEnd(begin[plain]))
            ++plain;
        QCOMPARE(scanners.copyPlain(begin, room, end, out.data()), plain);
        QCOMPARE(out.left(qsizetype(plain)), text.left(qsizetype(plain)));

        const size_t k = size_t(random.bounded(1, 12));
        // final only matters at the end of the text, where a cut sequence gives 0 and starves the
        // copy.
        for (bool final : {true, false}) {
            size_t bytes = 0;
            size_t chars = 0;
            bool starved = false;
            while (chars < k && begin + bytes < end && !isLineEnd(begin[bytes])) {
                // Passing the bytes left keeps utf8Length inside the text, so a sequence cut by
                // the end gives 0 when final is false.
                const size_t next = scan::utf8Length(begin + bytes, size_t(length) - bytes, final);
                if (next == 0) {
                    starved = true;
                    break;
                }
                bytes += next;
                ++chars;
            }
            // Invalid bytes count as one character each, so chars can reach k even on broken text.
            const scan::CharCopy copy = scanners.copyChars(begin, end, k, final, out.data());
            QCOMPARE(copy.bytes, bytes);
            QCOMPARE(copy.chars, chars);
            QCOMPARE(copy.starved, starved);
            QCOMPARE(out.left(qsizetype(bytes)), text.left(qsizetype(bytes)));
        }

        size_t spaces = 0;
        size_t stop = 0;
        bool atSpace = false;
        // Worked example: with k = 2 and the text a b c, the loop stops at index 3, the second
        // space, leaving copied 3, spaces 1 and atSpace true.
        for (; stop < size_t(length) && !isLineEnd(begin[stop]); ++stop) {
            if (begin[stop] == ' ' && ++spaces == k) {
                atSpace = true;
                // The stopping space is not copied, so it is taken back out of the count.
                --spaces;
                break;
            }
        }
        const scan::SpaceCopy copy = scanners.copyUntilSpace(begin, end, k, out.data());
        QCOMPARE(copy.copied, stop);
        QCOMPARE(copy.spaces, spaces);
        QCOMPARE(copy.atSpace, atSpace);
        QCOMPARE(out.left(qsizetype(stop)), text.left(qsizetype(stop)));
    }
}

void TestTextScan::charCopyAgreesOnMultiByteText()
{
    FETCH_SCANNERS();
    // Blocks of ASCII, two-byte characters and bytes that start no character are counted a
    // vector at a time: each round draws most pieces from a few, so such blocks are common,
    // and puts every kind of breach (a line end, a valid three- or four-byte character, a
    // lead cut short) at every place in a block and at a block's last byte.
    const QByteArrayList pieces{
        "ж", "é", "ab", " ", "λόγος", "€", "𝄞", "\r", "\n", "x", "\x80", "\xC3", "\xC0\xAF",
        // Every lead whose second byte has a range of its own, valid and not: U+0800,
        // U+D7FF, U+10000, U+10FFFF; an overlong form, a surrogate, an overlong four-byte form,
        // one past U+10FFFF; bytes that never start a character.
        "\xE0\xA0\x80", "\xED\x9F\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xE0\x9F\xBF",
        "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xFF\xFE"};
    QRandomGenerator random(11);
    for (int round = 0; round < 20000; ++round) {
        QByteArray text;
        QList<int> common;
        // Each round picks one to three favourite pieces, each half the time from the first three
        // pieces.
        for (int i = random.bounded(1, 4); i > 0; --i)
            common << (random.bounded(2) ? random.bounded(3) : random.bounded(int(pieces.size())));
        const int length = random.bounded(0, 120);
        for (int i = 0; i < length; ++i) {
            // Seven picks in eight come from the favourites, so long runs of one kind fill whole
            // blocks.
            const int pick = random.bounded(8) != 0 ? common[random.bounded(int(common.size()))]
                                                    : random.bounded(int(pieces.size()));
            text += pieces[pick];
        }
        const char* begin = text.constData();
        const char* end = begin + text.size();
        // A k from 1 to 99 lets the copy stop inside a run or not at all before the text ends.
        const size_t k = size_t(random.bounded(1, 100));
        const bool final = random.bounded(2) == 0;
        size_t bytes = 0;
        size_t chars = 0;
        bool starved = false;
        // This is the same reference loop as in the previous test, with the line-end test written
        // out.
        while (chars < k && begin + bytes < end && begin[bytes] != '\r' && begin[bytes] != '\n') {
            const size_t next = scan::utf8Length(begin + bytes, size_t(text.size()) - bytes, final);
            if (next == 0) {
                starved = true;
                break;
            }
            bytes += next;
            ++chars;
        }
        QByteArray out(text.size() + 32, '?');
        const scan::CharCopy copy = scanners.copyChars(begin, end, k, final, out.data());
        if (copy.bytes != bytes || copy.chars != chars || copy.starved != starved)
            qWarning() << "k" << k << "final" << final << "text" << text;
        QCOMPARE(copy.bytes, bytes);
        QCOMPARE(copy.chars, chars);
        QCOMPARE(copy.starved, starved);
        QCOMPARE(out.left(qsizetype(bytes)), text.left(qsizetype(bytes)));
    }
}

QTEST_GUILESS_MAIN(TestTextScan)
#include "tst_textscan.moc"
