/*
 * Checks the conversion between raw path bytes and QString. Valid UTF-8 must decode as
 * QFile::decodeName does and encode back to the same bytes. Any byte string must survive
 * pathFromBytes followed by pathToBytes, and each byte outside a valid sequence must become one
 * UTF-16 unit of its own. AtomicFile and InputFile must reach a file whose folder and name are not
 * UTF-8 through the converted name, and isUtf8 is checked against both decoders along the way.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/atomicfile.h"
#include "engine/inputfile.h"
#include "engine/pathbytes.h"
#include "testutil.h"

using namespace ostravel;

class TestPathBytes : public QObject
{
    Q_OBJECT

private slots:
    void utf8IsDecodedAsQtDecodesIt_data();
    void utf8IsDecodedAsQtDecodesIt();
    void everyByteStringComesBack();
    void otherBytesBecomeOneStandInEach();
    void filesByNamesThatAreNotUtf8();
};

void TestPathBytes::utf8IsDecodedAsQtDecodesIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // An empty byte string is valid UTF-8 and must give an empty path that converts back to empty
    // bytes.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii") << QByteArray("/tmp/a b.txt");
    QTest::newRow("accented") << QByteArray("caf\xc3\xa9.md");
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80.txt");
    QTest::newRow("control characters") << QByteArray("a\nb\x01");
}

void TestPathBytes::utf8IsDecodedAsQtDecodesIt()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(isUtf8(bytes));
    QCOMPARE(pathFromBytes(bytes), QFile::decodeName(bytes));
    // The round trip starts from Qt's own decoding, so pathToBytes must also accept strings that
    // pathFromBytes did not build.
    QCOMPARE(pathToBytes(QFile::decodeName(bytes)), bytes);
}

void TestPathBytes::everyByteStringComesBack()
{
    // Random bytes, weighted towards the ones that make and break UTF-8 sequences.
    static const char pieces[] = {'a',        '.',        '/',        char(0x80),
                                  char(0xbf), char(0xc2), char(0xc3), char(0xe0),
                                  char(0xed), char(0xa0), char(0xf0), char(0xf4),
                                  char(0x90), char(0xff), char(0xc0), char(0x9f)};
    QRandomGenerator random(12);
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes;
        // Lengths run from 0 to 11 bytes.
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i) {
            // Half the bytes come from the table and the rest from 1 to 255, so NUL never appears.
            bytes += random.bounded(2) ? pieces[random.bounded(int(sizeof pieces))]
                                       : char(random.bounded(1, 256));
        }
        const QString path = pathFromBytes(bytes);
        QCOMPARE(pathToBytes(path), bytes);
        // isUtf8 must hold exactly when pathFromBytes gives the same string as plain UTF-8
        // decoding.
        QCOMPARE(isUtf8(bytes), path == QString::fromUtf8(bytes));
    }
}

void TestPathBytes::otherBytesBecomeOneStandInEach()
{
    // An overlong form, an encoded surrogate and a cut sequence: each byte stands alone.
    const QString path = pathFromBytes("a\xc0\xaf"
                                       "b\xed\xa0\x80"
                                       "c\xe2\x82");
    // Ten bytes give ten units: a at 0, the overlong pair at 1 and 2, b at 3, the three surrogate
    // bytes at 4 to 6, c at 7 and the cut pair at 8 and 9.
    QCOMPARE(path.size(), 10);
    // Each such byte becomes 0xDC00 plus the byte, so 0xC0 gives 0xDCC0, 0xED gives 0xDCED and
    // 0x82 gives 0xDC82.
    QCOMPARE(path.at(1).unicode(), char16_t(0xdcc0));
    QCOMPARE(path.at(4).unicode(), char16_t(0xdced));
    QCOMPARE(path.at(9).unicode(), char16_t(0xdc82));
    QVERIFY(!isUtf8("a\xc0\xaf"));
}

void TestPathBytes::filesByNamesThatAreNotUtf8()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The guard runs removeTree on every exit from the test, including the early return of a
    // failed check.
    const auto removeAtEnd = qScopeGuard([&] { testutil::removeTree(dir.path()); });
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xff";
    // The folder is made with mkdir on raw bytes, so no Qt decoding touches its name.
    QCOMPARE(::mkdir(folder.constData(), 0755), 0);
    // The file name holds a byte that is not part of a valid UTF-8 sequence where it stands, so
    // the whole path goes through the byte-by-byte mapping.
    const QString output = pathFromBytes(folder + "/caf\xe9.txt");
    AtomicFile out(output);
    out.write("wrapped", 7);
    out.commit();

    // The file is there under exactly those bytes, and reads back through the same name.
    QCOMPARE(::access((folder + "/caf\xe9.txt").constData(), F_OK), 0);
    InputFile in(output);
    char buffer[16];
    QCOMPARE(in.read(buffer, sizeof buffer), size_t(7));
    QCOMPARE(QByteArray(buffer, 7), QByteArray("wrapped"));
}

QTEST_GUILESS_MAIN(TestPathBytes)
#include "tst_pathbytes.moc"
