/*
 * Tests the streaming file pipeline against the whole-text route. wrapFile and wrapStream must
 * give the same bytes as ReadTextLines, WrapText and WriteTextFile, or as one Wrapper fed
 * everything, across all three modes, many widths and buffer sizes. Further tests check progress
 * reports and overwriting the input in place. They also check that failed reads, failed writes,
 * read-only outputs and bad widths leave the files as they were. init gives each test function a
 * fresh temporary directory, and FileSizeLimit forces write failures by lowering the process
 * file-size limit.
 */
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>

#include "engine/fileerror.h"
#include "engine/filepipeline.h"
#include "engine/textfile.h"
#include "engine/wrapper.h"
#include "engine/wraptext.h"
#include "testutil.h"

using namespace ostravel;
using testutil::readBytes;
using testutil::writeBytes;

Q_DECLARE_METATYPE(ostravel::WrapMode)

namespace {

// Lowers the largest file this process may write, so a write fails part-way the way a full
// disk makes it fail. Restored on destruction.
class FileSizeLimit
{
public:
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of the signal
    // ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Puts back the saved limit and the earlier handler, so later tests write freely.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

// The fixed seed gives the same bytes every run. The text mixes all three line ends, double spaces
// and a two-byte character, and may exceed the requested size by less than one piece.
QByteArray sampleText(int bytes)
{
    QRandomGenerator random(99);
    const QByteArrayList pieces{"lorem", " ",  "ipsum", " dolor", "é",
                                "\r\n",  "\n", "\r",    "  ",     "x"};
    QByteArray text;
    while (text.size() < bytes)
        text += pieces[random.bounded(int(pieces.size()))];
    return text;
}

} // namespace

class TestFilePipeline : public QObject
{
    Q_OBJECT

private slots:
    // Replacing the pointer deletes the previous test's directory with its files.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void sameBytesAsReadWrapWrite_data();
    void sameBytesAsReadWrapWrite();
    void blocksGiveTheSameAsOneWrapper();
    void outputMayBeTheInput();
    void reportsProgressByBytes();
    void failedWriteKeepsThePreviousFile();
    void failedReadWritesNothing();
    void refusesReadOnlyOutput();
    void refusesWidthBeforeTouchingFiles();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestFilePipeline::sameBytesAsReadWrapWrite_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("n");
    QTest::newRow("empty file") << QByteArray() << 5;
    QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << 5;
    // 3 << 20 is 3 MiB.
    QTest::newRow("mixed, several buffers") << sampleText(3 << 20) << 7;
    QTest::newRow("one long line") << QByteArray("word ").repeated(500000) << 80;
    // 32767 is the largest width accepted.
    QTest::newRow("wide n") << sampleText(100000) << 32767;
}

void TestFilePipeline::sameBytesAsReadWrapWrite()
{
    QFETCH(QByteArray, content);
    QFETCH(int, n);
    QVERIFY(writeBytes(path("in.md"), content));
    for (auto mode :
         {WrapMode::AfterNWords, WrapMode::AfterNChars, WrapMode::AfterNCharsWholeWords}) {
        wrapFile(path("in.md"), path("streamed.txt"), mode, n);
        WriteTextFile(WrapText(mode, n, ReadTextLines(path("in.md"))), path("whole.txt"));
        QVERIFY2(readBytes(path("streamed.txt")) == readBytes(path("whole.txt")),
                 qPrintable(wrapModeName(mode)));
    }
}

void TestFilePipeline::blocksGiveTheSameAsOneWrapper()
{
    // Tiny buffers cut the text into many blocks wrapped on other threads, with lines that
    // cross one or several blocks, CR LF pairs at every place against a cut, and a start
    // (byte-order mark, leading spaces) that only the first block may treat as such. Short
    // reads, as from a pipe, take the path that wraps on the calling thread.
    const QByteArrayList pieces{"a",     "bb",   " ",  "  ", "é",    "€",  "\xff",
                                "wordy", "\r\n", "\n", "\r", "\r\r", "\t", "\xEF\xBB\xBF"};
    QRandomGenerator random(2026);
    for (int round = 0; round < 600; ++round) {
        // One round in four starts with a mark and two spaces, which only the first block may
        // treat as a start.
        QByteArray text = random.bounded(4) == 0 ? QByteArray("\xEF\xBB\xBF  ") : QByteArray();
        const int length = random.bounded(0, 300);
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        const int n = random.bounded(1, 12);
        const size_t bufferSize = size_t(random.bounded(2, 40));
        const bool shortReads = random.bounded(3) == 0;
        for (auto mode :
             {WrapMode::AfterNWords, WrapMode::AfterNChars, WrapMode::AfterNCharsWholeWords}) {
            Wrapper whole(mode, n);
            whole.feed(text.constData(), size_t(text.size()));
            whole.finish();
            const QByteArray expected(whole.output().data(), qsizetype(whole.output().size()));

            qsizetype at = 0;
            QByteArray actual;
            qint64 lastProgress = 0;
            wrapStream(
                [&](char* buffer, size_t capacity) {
                    // Once the text is used up, take is 0.
                    size_t take = qMin(capacity, size_t(text.size() - at));
                    if (shortReads && take > 1)
                        take = size_t(random.bounded(1, int(take)));
                    std::memcpy(buffer, text.constData() + at, take);
                    at += qsizetype(take);
                    return take;
                },
                [&](const char* data, size_t size) { actual.append(data, qsizetype(size)); }, mode,
                n, bufferSize,
                [&](qint64 bytes) {
                    // Progress must never go back or pass the text size, and must end at the full
                    // size.
                    QVERIFY(bytes >= lastProgress && bytes <= text.size());
                    lastProgress = bytes;
                });
            // The inputs are printed before comparing, so a failing round can be rebuilt.
            if (actual != expected) {
                qWarning() << wrapModeName(mode) << "n" << n << "buffer" << bufferSize << "text"
                           << text;
                QCOMPARE(actual, expected);
            }
            QCOMPARE(lastProgress, qint64(text.size()));
        }
    }
}

void TestFilePipeline::outputMayBeTheInput()
{
    // Larger than one buffer, so the input is still being read while output is produced.
    const QByteArray content = sampleText(3 << 20);
    QVERIFY(writeBytes(path("copy.txt"), content));
    QVERIFY(writeBytes(path("same.txt"), content));
    // The same path is both input and output.
    wrapFile(path("same.txt"), path("same.txt"), WrapMode::AfterNChars, 10);
    QCOMPARE(readBytes(path("same.txt")),
             WrapText(WrapMode::AfterNChars, 10, ReadTextLines(path("copy.txt"))));
}

void TestFilePipeline::reportsProgressByBytes()
{
    // 5 << 20 is 5 MiB, enough for at least five reports.
    QVERIFY(writeBytes(path("big.txt"), sampleText(5 << 20)));
    QList<double> reported;
    wrapFile(path("big.txt"), path("out.txt"), WrapMode::AfterNWords, 3,
             [&](double percent) { reported << percent; });
    QVERIFY(reported.size() >= 5);
    QVERIFY(std::is_sorted(reported.begin(), reported.end()));
    QCOMPARE(reported.first() > 0, true);
    QCOMPARE(reported.last(), 100.0);
}

void TestFilePipeline::failedWriteKeepsThePreviousFile()
{
    QVERIFY(writeBytes(path("in.txt"), sampleText(4 << 20)));
    QVERIFY(writeBytes(path("out.txt"), "previous output"));
    {
        // Wrapping the 4 MiB input produces more than the 1 MiB limit allows. The block ends the
        // limit before the file is read back.
        FileSizeLimit limit(1 << 20);
        try {
            wrapFile(path("in.txt"), path("out.txt"), WrapMode::AfterNChars, 80);
            QFAIL("a write past the size limit succeeded");
        } catch (const FileError& error) {
            QCOMPARE(error.path(), path("out.txt"));
            QVERIFY2(!error.reason().isEmpty(), "no reason given");
        }
    }
    QCOMPARE(readBytes(path("out.txt")), QByteArray("previous output"));
    // No temporary file is left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestFilePipeline::failedReadWritesNothing()
{
    // A directory named like a text file makes opening it for reading fail.
    QVERIFY(QDir(m_dir->path()).mkdir("folder.txt"));
    for (const QString& input : {path("missing.txt"), path("folder.txt")}) {
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 wrapFile(input, path("out.txt"), WrapMode::AfterNWords, 2));
        QVERIFY(!QFileInfo::exists(path("out.txt")));
    }
    // Neither out.txt nor any temporary may remain after either failure.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

void TestFilePipeline::refusesReadOnlyOutput()
{
    QVERIFY(writeBytes(path("in.txt"), "a b c"));
    QVERIFY(writeBytes(path("out.txt"), "locked"));
    // The owner may only read, so replacing out.txt must throw and leave "locked" in place.
    QVERIFY(QFile::setPermissions(path("out.txt"), QFile::ReadOwner));
    QVERIFY_THROWS_EXCEPTION(FileError,
                             wrapFile(path("in.txt"), path("out.txt"), WrapMode::AfterNWords, 2));
    QCOMPARE(readBytes(path("out.txt")), QByteArray("locked"));
}

void TestFilePipeline::refusesWidthBeforeTouchingFiles()
{
    QVERIFY(writeBytes(path("in.txt"), "a b c"));
    // 0, -1 and 32768 lie outside 1 to 32767. The missing o.txt afterwards shows the width is
    // refused before any file is opened.
    for (int n : {0, -1, 32768}) {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 wrapFile(path("in.txt"), path("o.txt"), WrapMode::AfterNChars, n));
    }
    QVERIFY(!QFileInfo::exists(path("o.txt")));
}

QTEST_GUILESS_MAIN(TestFilePipeline)
#include "tst_filepipeline.moc"
