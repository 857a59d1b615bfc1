#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

#include "testutil.h"

using testutil::readBytes;
using testutil::writeBytes;

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

Run runWrap(const QStringList& arguments, const QByteArray& input = {},
            const QString& workingDirectory = {})
{
    QProcess process;
    process.setProgram(qEnvironmentVariable("OSTRAVEL_WRAP"));
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start();
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestWrapCommand : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(QFileInfo(qEnvironmentVariable("OSTRAVEL_WRAP")).isExecutable(),
                 "OSTRAVEL_WRAP must name the built ostravel-wrap");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void standardInputToStandardOutput_data();
    void standardInputToStandardOutput();
    void oneFileToStandardOutput();
    void filesIntoAFolder();
    void lineEndLf_data();
    void lineEndLf();
    void failedInputsAreReportedAndTheRestWritten();
    void foldersStandForTheFilesBelowThem_data();
    void foldersStandForTheFilesBelowThem();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWrapCommand::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "missing --mode";
    QTest::newRow("unknown mode") << QStringList{"--mode", "lines", "-n", "3"} << "unknown mode";
    QTest::newRow("missing n") << QStringList{"--mode", "words"} << "missing -n";
    QTest::newRow("n = 0") << QStringList{"--mode", "words", "-n", "0"} << "from 1 to 32767";
    QTest::newRow("n = -1") << QStringList{"--mode", "chars", "-n", "-1"} << "from 1 to 32767";
    QTest::newRow("n = 32768") << QStringList{"--mode", "chars", "-n", "32768"}
                               << "from 1 to 32767";
    QTest::newRow("n not a number")
        << QStringList{"--mode", "chars", "-n", "2.5"} << "from 1 to 32767";
    QTest::newRow("unknown option")
        << QStringList{"--mode", "chars", "-n", "3", "--fast"} << "fast";
    QTest::newRow("two paths to stdout")
        << QStringList{"--mode", "chars", "-n", "3", "a", "b"} << "needs --output";
    QTest::newRow("output folder missing")
        << QStringList{"--mode", "chars", "-n", "3", "--output", "no-such-folder", "in.md"}
        << "output folder does not exist";
    QTest::newRow("output without inputs")
        << QStringList{"--mode", "chars", "-n", "3", "--output", "."} << "no input files";
    QTest::newRow("unknown line end")
        << QStringList{"--mode", "chars", "-n", "3", "--line-end", "cr"} << "unknown line end";
}

void TestWrapCommand::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QVERIFY(writeBytes(path("in.md"), "a b c"));
    const Run run = runWrap(arguments, {}, m_dir->path());
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(run.err.contains("Usage: ostravel-wrap"));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"in.md"});
}

void TestWrapCommand::helpAndVersion()
{
    const Run help = runWrap({"--help"});
    QCOMPARE(help.status, 0);
    for (const char* word : {"--mode", "whole-words", "--output", "--quiet", "PATH"})
        QVERIFY2(help.out.contains(word), word);
    const Run version = runWrap({"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY(version.out.startsWith("ostravel-wrap 1."));
}

void TestWrapCommand::standardInputToStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("words") << QStringList{"--mode", "words", "-n", "2"} << QByteArray("a b c d e\n")
                           << QByteArray("a b\r\nc d\r\ne\r\n");
    QTest::newRow("chars, dash") << QStringList{"--mode", "chars", "-n", "3", "-"}
                                 << QByteArray("abcdefg") << QByteArray("abc\r\ndef\r\ng\r\n");
    QTest::newRow("whole words") << QStringList{"--mode", "whole-words", "-n", "15"}
                                 << QByteArray("The quick brown fox jumps\r\n")
                                 << QByteArray("The quick brown \r\nfox jumps\r\n");
    QTest::newRow("empty input is one line")
        << QStringList{"--mode", "chars", "-n", "3"} << QByteArray() << QByteArray("\r\n");
}

void TestWrapCommand::standardInputToStandardOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const Run run = runWrap(arguments, input);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, expected);
    QVERIFY(run.err.isEmpty()); // no progress line when standard error is not a terminal
}

void TestWrapCommand::oneFileToStandardOutput()
{
    QVERIFY(writeBytes(path("in.md"), "ab cd\nef"));
    const Run run = runWrap({"--mode", "chars", "-n", "2", path("in.md")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("ab\r\n c\r\nd\r\nef\r\n"));

    const Run missing = runWrap({"--mode", "chars", "-n", "2", path("gone.md")});
    QCOMPARE(missing.status, 1);
    QCOMPARE(missing.err,
             ("ostravel-wrap: " + path("gone.md") + ": No such file or directory\n").toUtf8());
}

void TestWrapCommand::filesIntoAFolder()
{
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    QVERIFY(writeBytes(path("report.final.doc"), "one two three"));
    QVERIFY(writeBytes(path("b.md"), "four five"));
    QVERIFY(writeBytes(path("out/b.txt"), "old"));
    const Run run = runWrap({"--mode", "words", "-n", "1", "--output", path("out"),
                             path("report.final.doc"), path("b.md")});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(readBytes(path("out/report.final.txt")), QByteArray("one\r\ntwo\r\nthree\r\n"));
    QCOMPARE(readBytes(path("out/b.txt")), QByteArray("four\r\nfive\r\n"));
}

void TestWrapCommand::lineEndLf_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("input");
    // Lone CRs, CR LF and LF in the input: each is a line end, and none reaches the output.
    const QByteArray mixed("  one two\r\nthree\rfour  five six\n\nseven eight nine\r");
    for (const char* mode : {"words", "chars", "whole-words"}) {
        QTest::newRow(mode) << QString::fromLatin1(mode) << mixed;
        QTest::newRow(QByteArray(mode) + ", no final line end")
            << QString::fromLatin1(mode) << QByteArray("a b c d e f\r\ng");
    }
}

void TestWrapCommand::lineEndLf()
{
    QFETCH(QString, mode);
    QFETCH(QByteArray, input);
    const Run crlf = runWrap({"--mode", mode, "-n", "2"}, input);
    const Run defaulted = runWrap({"--mode", mode, "-n", "2", "--line-end", "crlf"}, input);
    const Run lf = runWrap({"--mode", mode, "-n", "2", "--line-end", "lf"}, input);
    QCOMPARE(crlf.status, 0);
    QCOMPARE(defaulted.out, crlf.out);
    QCOMPARE(lf.status, 0);
    QVERIFY(crlf.out.contains("\r\n"));
    QCOMPARE(lf.out, QByteArray(crlf.out).replace("\r\n", "\n"));

    // The same from a file into a folder.
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    QVERIFY(writeBytes(path("in.md"), input));
    const Run file = runWrap(
        {"--mode", mode, "-n", "2", "--line-end", "lf", "--output", path("out"), path("in.md")});
    QCOMPARE(file.status, 0);
    QCOMPARE(readBytes(path("out/in.txt")), lf.out);
}

void TestWrapCommand::failedInputsAreReportedAndTheRestWritten()
{
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.md")).constData(), 0644), 0);
    QVERIFY(writeBytes(path("README"), "no dot"));
    QVERIFY(writeBytes(path("good.md"), "x y"));
    const Run run = runWrap({"--mode", "chars", "-n", "5", "--output", path("out"), path("README"),
                             path("missing.md"), path("pipe.md"), path("good.md")});
    QCOMPARE(run.status, 1);
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(("ostravel-wrap: " + path("README") + ": ").toUtf8()));
    QVERIFY(lines[1].startsWith(("ostravel-wrap: " + path("missing.md") + ": ").toUtf8()));
    QVERIFY(lines[2].startsWith(("ostravel-wrap: " + path("pipe.md") + ": ").toUtf8()));
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), QStringList{"good.txt"});
    QCOMPARE(readBytes(path("out/good.txt")), QByteArray("x y\r\n"));
}

void TestWrapCommand::foldersStandForTheFilesBelowThem_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("every file") << QStringList{} << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("--ext md") << QStringList{"--ext", "md"} << QStringList{"c.txt"};
    QTest::newRow("--ext TXT, any case")
        << QStringList{"--ext", "TXT"} << QStringList{"a.txt", "b.txt"};
}

void TestWrapCommand::foldersStandForTheFilesBelowThem()
{
    QFETCH(QStringList, extra);
    QFETCH(QStringList, outputs);
    QVERIFY(QDir(m_dir->path()).mkpath("in/sub"));
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    for (const char* file : {"in/a.txt", "in/~a.txt", "in/.h.txt", "in/sub/b.txt", "in/sub/c.md"})
        QVERIFY(writeBytes(path(file), "x y"));
    const Run run = runWrap(
        QStringList{"--mode", "words", "-n", "1", "--output", path("out"), path("in") + "/"} +
        extra);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QStringList written = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
    std::sort(written.begin(), written.end());
    QCOMPARE(written, outputs);
    QCOMPARE(readBytes(path("out/") + outputs.first()), QByteArray("x\r\ny\r\n"));

    const Run toStdout = runWrap({"--mode", "words", "-n", "1", path("in")});
    QCOMPARE(toStdout.status, 2);
}

QTEST_GUILESS_MAIN(TestWrapCommand)
#include "tst_wrapcommand.moc"
