/*
 * Tests ReadTextLines, which splits a file's bytes into lines, and WriteTextFile, which replaces a
 * file's content. Reading is checked for how CR, LF and CR LF end lines, for bytes passing through
 * untouched, and for lines longer than one read. It must raise FileError for anything that is not
 * a regular file or is missing. Writing is checked for exact bytes, no leftover files beside the
 * target, refusal of a read-only file, and writing through symbolic links while keeping the file's
 * mode. A missing folder must give FileError with no folders made, and each test gets a fresh
 * temporary folder from init.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

#include "engine/fileerror.h"
#include "engine/textfile.h"
#include "testutil.h"

using namespace ostravel;
using testutil::readBytes;
using testutil::writeBytes;

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void readsLines_data();
    void readsLines();
    void refusesWhatIsNotARegularFile();
    void reportsAMissingFile();

    void writesExactBytes_data();
    void writesExactBytes();
    void writingTwiceKeepsTheSecond();
    void refusesAReadOnlyTarget();
    void keepsPermissionsAndLinks();
    void followsRelativeLinksFromTheirFolder();
    void failsIntoAMissingFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTextFile::readsLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("expected");
    // An empty file reads as one empty line, the same as a file holding only a line break.
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{""};
    QTest::newRow("single LF") << QByteArray("\n") << QByteArrayList{""};
    QTest::newRow("single CR LF") << QByteArray("\r\n") << QByteArrayList{""};
    QTest::newRow("no final break") << QByteArray("a\nb") << QByteArrayList{"a", "b"};
    // A final break ends the last line and adds no empty line after it.
    QTest::newRow("final break") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    // CR LF counts as one break, and a CR not followed by LF ends a line by itself.
    QTest::newRow("CR LF, LF, lone CR")
        << QByteArray("a\r\nb\nc\rd") << QByteArrayList{"a", "b", "c", "d"};
    // Two breaks give two empty lines: only a break at the very end of the file adds no line.
    QTest::newRow("empty lines") << QByteArray("\n\n") << QByteArrayList{"", ""};
    // Eight bytes with a NUL in the middle come back as one seven-byte line: leading bytes are not
    // stripped and nothing is decoded.
    QTest::newRow("bytes pass unchanged") << QByteArray("\xEF\xBB\xBF\xff\0é\n", 8)
                                          << QByteArrayList{QByteArray("\xEF\xBB\xBF\xff\0é", 7)};
    QTest::newRow("long line across buffers")
        << QByteArray(200000, 'q') + "\r\nz" << QByteArrayList{QByteArray(200000, 'q'), "z"};
    // The reader takes 64 KiB at a time: a CR that ends one read and the LF that starts the
    // next are one line end.
    QTest::newRow("CR LF cut between reads")
        << QByteArray(65535, 'q') + "\r\nz" << QByteArrayList{QByteArray(65535, 'q'), "z"};
}

void TestTextFile::readsLines()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, expected);
    const QString path = m_dir->filePath("in.txt");
    QVERIFY(writeBytes(path, content));
    QCOMPARE(ReadTextLines(path), expected);
}

void TestTextFile::refusesWhatIsNotARegularFile()
{
    const QString fifo = m_dir->filePath("fifo");
    // mkfifo gets the path as raw bytes from encodeName.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // A FIFO without a writer would block a plain open forever.
    for (const QString& path : {fifo, m_dir->path(), QStringLiteral("/dev/null")}) {
        try {
            ReadTextLines(path);
            // Reaching this line means no FileError was thrown for a path that must fail.
            QFAIL(qPrintable(path + " was read"));
        } catch (const FileError& error) {
            // The error carries the path exactly as it was passed in.
            QCOMPARE(error.path(), path);
            QVERIFY2(error.reason().contains("not a regular file") ||
                         error.reason().contains("is a folder"),
                     qPrintable(error.reason()));
        }
    }
}

void TestTextFile::reportsAMissingFile()
{
    const QString path = m_dir->filePath("missing.txt");
    try {
        ReadTextLines(path);
        QFAIL("read a missing file");
    } catch (const FileError& error) {
        QCOMPARE(error.path(), path);
        // The reason is the system's text for a missing file.
        QCOMPARE(error.reason(), QStringLiteral("No such file or directory"));
    }
}

void TestTextFile::writesExactBytes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no final break added") << QByteArray("abc");
    // NUL, 0xFF and CR LF are written unchanged; no line ends are converted.
    QTest::newRow("binary") << QByteArray("\0\xff\r\n", 4);
}

void TestTextFile::writesExactBytes()
{
    QFETCH(QByteArray, text);
    const QString path = m_dir->filePath("out.txt");
    // The old content is longer than every new text, so any leftover tail would show in the
    // comparison.
    QVERIFY(writeBytes(path, "old content that is longer"));
    WriteTextFile(text, path);
    QCOMPARE(readBytes(path), text);
    // Only the target remains, so no temporary is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.txt"});
}

void TestTextFile::writingTwiceKeepsTheSecond()
{
    const QString path = m_dir->filePath("twice.txt");
    WriteTextFile("first, long", path);
    WriteTextFile("second", path);
    // The shorter second text fully replaces the first.
    QCOMPARE(readBytes(path), QByteArray("second"));
}

void TestTextFile::refusesAReadOnlyTarget()
{
    // The owner's write bit decides, so this holds when the tests run as root too.
    const QString path = m_dir->filePath("locked.txt");
    QVERIFY(writeBytes(path, "keep me"));
    // Only read bits are set, so the owner's write bit is cleared.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    try {
        WriteTextFile("new", path);
        QFAIL("replaced a read-only file");
    } catch (const FileError& error) {
        QVERIFY(error.reason().contains("read-only"));
    }
    // After the refusal the file keeps its bytes and nothing else appears beside it.
    QCOMPARE(readBytes(path), QByteArray("keep me"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"locked.txt"});
}

void TestTextFile::keepsPermissionsAndLinks()
{
    const QString real = m_dir->filePath("real.txt");
    const QString link = m_dir->filePath("link.txt");
    QVERIFY(writeBytes(real, "old"));
    // 0604 is an unusual mode, so matching it afterwards shows the replaced file took over the old
    // one's permissions.
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QVERIFY(QFile::link(real, link));
    // Writing through the link must reach real.txt and leave link.txt a link.
    WriteTextFile("new", link);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(real), QByteArray("new"));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(real).constData(), &info), 0);
    // Only the permission bits are compared; the file type bits are masked out.
    QCOMPARE(info.st_mode & 0777, mode_t(0604));
}

void TestTextFile::followsRelativeLinksFromTheirFolder()
{
    // out/link.txt -> ../mid/hop.txt -> real.txt (beside hop.txt): each target is read from
    // the folder of its link, not from the working folder.
    QDir dir(m_dir->path());
    QVERIFY(dir.mkpath("out") && dir.mkpath("mid"));
    QVERIFY(writeBytes(dir.filePath("mid/real.txt"), "old"));
    QVERIFY(QFile::link("real.txt", dir.filePath("mid/hop.txt")));
    QVERIFY(QFile::link("../mid/hop.txt", dir.filePath("out/link.txt")));
    WriteTextFile("new", dir.filePath("out/link.txt"));
    QCOMPARE(readBytes(dir.filePath("mid/real.txt")), QByteArray("new"));
    QVERIFY(QFileInfo(dir.filePath("out/link.txt")).isSymLink());
    QVERIFY(QFileInfo(dir.filePath("mid/hop.txt")).isSymLink());
    // Hidden and System widen the list so that any temporary or odd entry left in mid would
    // appear; only the link and its target may be there.
    QCOMPARE(QDir(dir.filePath("mid")).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"hop.txt", "real.txt"}));
}

void TestTextFile::failsIntoAMissingFolder()
{
    const QString path = m_dir->filePath("no/such/folder/out.txt");
    try {
        WriteTextFile("x", path);
        QFAIL("wrote into a missing folder");
    } catch (const FileError& error) {
        QCOMPARE(error.path(), path);
        // The reason is the system text for the missing folder, and the error still names the full
        // target path.
        QCOMPARE(error.reason(), QStringLiteral("No such file or directory"));
    }
    // Writing must not create any part of the missing folder.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("no")));
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
