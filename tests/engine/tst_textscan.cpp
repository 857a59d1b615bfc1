#include <QRandomGenerator>
#include <QTest>

#include "engine/textscan.h"

namespace scan = ostravel::scan;

class TestTextScan : public QObject
{
    Q_OBJECT

private slots:
    void utf8Length_data();
    void utf8Length();
    void vectorScansAgreeWithPlainLoops();
};

void TestTextScan::utf8Length_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("final");
    QTest::addColumn<int>("expected");

    QTest::newRow("ascii") << QByteArray("a") << true << 1;
    QTest::newRow("NUL") << QByteArray("\0", 1) << true << 1;
    QTest::newRow("2-byte é") << QByteArray("é") << true << 2;
    QTest::newRow("3-byte €") << QByteArray("€") << true << 3;
    QTest::newRow("4-byte 𝄞") << QByteArray("𝄞") << true << 4;
    QTest::newRow("U+10FFFF") << QByteArray("\xF4\x8F\xBF\xBF") << true << 4;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << true << 1;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << true << 1;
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
    QTest::newRow("cut short, final") << QByteArray("\xE2\x82") << true << 1;
    QTest::newRow("cut short, more to come") << QByteArray("\xE2\x82") << false << 0;
    QTest::newRow("lead alone, more to come") << QByteArray("\xF0") << false << 0;
    QTest::newRow("invalid needs no more") << QByteArray("\xF0\x20") << false << 1;
}

void TestTextScan::utf8Length()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, final);
    QFETCH(int, expected);
    QCOMPARE(int(scan::utf8Length(bytes.constData(), size_t(bytes.size()), final)), expected);
}

void TestTextScan::vectorScansAgreeWithPlainLoops()
{
    // Lengths around the 16- and 64-byte strides, with the byte sought at every position.
    QRandomGenerator random(7);
    const char alphabet[] = {'a', ' ', '\r', '\n', char(0xC3), 'z'};
    for (int round = 0; round < 20000; ++round) {
        const int length = random.bounded(0, 300);
        QByteArray text(length, 'x');
        const int density = random.bounded(1, 40);
        for (int i = 0; i < length; ++i) {
            if (random.bounded(density) == 0)
                text[i] = alphabet[random.bounded(6)];
        }
        const char* begin = text.constData();
        const char* end = begin + length;

        const char* plainEol = begin;
        bool plainAsciiLine = true;
        for (; plainEol < end && *plainEol != '\r' && *plainEol != '\n'; ++plainEol) {
            if (static_cast<unsigned char>(*plainEol) >= 0x80)
                plainAsciiLine = false;
        }
        bool asciiLine = false;
        QCOMPARE(scan::findLineEnd(begin, end, asciiLine), plainEol);
        QCOMPARE(asciiLine, plainAsciiLine);

        size_t plainAscii = 0;
        while (plainAscii < size_t(length) && static_cast<unsigned char>(begin[plainAscii]) < 0x80)
            ++plainAscii;
        QCOMPARE(scan::asciiPrefix(begin, size_t(length)), plainAscii);

        const size_t k = size_t(random.bounded(1, 12));
        size_t seen = 0;
        const char* plainSpace = end;
        for (const char* p = begin; p < end; ++p) {
            if (*p == ' ' && ++seen == k) {
                plainSpace = p;
                break;
            }
        }
        size_t found = 0;
        QCOMPARE(scan::findNthSpace(begin, end, k, found), plainSpace);
        QCOMPARE(found, seen);
    }
}

QTEST_GUILESS_MAIN(TestTextScan)
#include "tst_textscan.moc"
