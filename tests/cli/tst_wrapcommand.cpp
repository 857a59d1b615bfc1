/*
 * Runs the wrapping program named by the OSTRAVEL_WRAP environment variable as a child process,
 * then checks its exit status, standard output, standard error and the files it leaves behind.
 * Three helpers start the child in different ways: with text arguments, with raw byte arguments
 * through execv, or inside a /bin/sh command line when a redirection is needed. All three end in
 * finish, which feeds standard input, closes it and gathers the outcome into a Run. Each slot gets
 * a fresh temporary folder from init, and cleanup removes it. The tests expect status 0 for
 * success, 1 when some input or output failed, and 2 for a usage error.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "testutil.h"

using testutil::readBytes;
using testutil::writeBytes;

namespace {

// The outcome of one child run. The status stays -1 when the child never started or did not exit
// normally, so any check against 0, 1 or 2 fails in those cases.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the already configured process, writes the whole input and then closes the write channel.
// Closing it lets a child that reads standard input see end of file; without it, such a child
// would block until the 60-second wait runs out. A failed start returns an empty Run whose status
// is -1.
Run finish(QProcess& process, const QByteArray& input)
{
    process.start();
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A crash, such as death by a signal, maps to -1, because only a normal exit carries an exit
    // code worth comparing.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Runs the program with text arguments. When workingDirectory is given, relative paths such as "."
// or "no-such-folder" in the usage rows resolve inside the test's temporary folder.
Run runWrap(const QStringList& arguments, const QByteArray& input = {},
            const QString& workingDirectory = {})
{
    QProcess process;
    process.setProgram(qEnvironmentVariable("OSTRAVEL_WRAP"));
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    return finish(process, input);
}

// The same with arguments that are bytes, not all of them UTF-8, which QProcess would not
// pass on as they are: the child started for the program execs it with these instead.
Run runWrapWithBytes(QList<QByteArray> arguments, const QByteArray& input = {})
{
    // The path becomes argv[0] as local file-name bytes. execv takes the program path separately
    // and also passes argv[0] through to the child.
    arguments.prepend(QFile::encodeName(qEnvironmentVariable("OSTRAVEL_WRAP")));
    // argv points into the buffers of arguments. Calling non-const data() gives each QByteArray a
    // buffer of its own, and arguments lives in this frame until finish returns, so the pointers
    // stay valid through the exec.
    std::vector<char*> argv;
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    // execv requires the list to end with a null pointer.
    argv.push_back(nullptr);
    QProcess process;
    // QProcess still needs a program in order to start. The modifier below replaces the child
    // image before QProcess's own exec, so that program name is never run by itself.
    process.setProgram(qEnvironmentVariable("OSTRAVEL_WRAP"));
    // The modifier runs in the forked child after QProcess has connected the pipes, so the exec'd
    // program inherits the redirected standard streams. If execv fails, the child leaves with 127
    // through _exit, which skips destructors copied from the parent.
    process.setChildProcessModifier([&argv] {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    });
    return finish(process, input);
}

// A shell command line run with the program as "$0", for redirections QProcess cannot make.
Run runWrapInShell(const QString& script, const QStringList& arguments = {},
                   const QByteArray& input = {})
{
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    // With sh -c, the first word after the script becomes $0 and the rest become $1, $2 and so on.
    // The scripts therefore name the program "$0" and the paths "$1" and "$2".
    process.setArguments(QStringList{"-c", script, qEnvironmentVariable("OSTRAVEL_WRAP")} +
                         arguments);
    return finish(process, input);
}

} // namespace

class TestWrapCommand : public QObject
{
    Q_OBJECT

private slots:
    // Each slot first checks that the variable names an executable, so a missing build fails with
    // this message instead of a puzzling status of -1. A new temporary folder per slot keeps one
    // test's files out of the next.
    void init()
    {
        QVERIFY2(QFileInfo(qEnvironmentVariable("OSTRAVEL_WRAP")).isExecutable(),
                 "OSTRAVEL_WRAP must name the built ostravel-wrap");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { testutil::removeTree(m_dir->path()); }

    void usageErrors_data();
    void usageErrors();
    void helpAndVersion();
    void standardInputToStandardOutput_data();
    void standardInputToStandardOutput();
    void oneFileToStandardOutput();
    void filesIntoAFolder();
    void widthBoundsAreAccepted_data();
    void widthBoundsAreAccepted();
    void jobsReadAsOneAtATime_data();
    void jobsReadAsOneAtATime();
    void lineEndLf_data();
    void lineEndLf();
    void failedInputsAreReportedAndTheRestWritten();
    void foldersStandForTheFilesBelowThem_data();
    void foldersStandForTheFilesBelowThem();
    void folderPathsTellWhatTheyLeaveOut();
    void namesThatAreNotUtf8Work();
    void namesInMessagesAreQuoted();
    void outputsNeverReplaceWhatTheRunReadsOrWrote();
    void outputIntoTheInputIsRefused_data();
    void outputIntoTheInputIsRefused();
    void closedStandardStreams_data();
    void closedStandardStreams();
    void interruptedRunLeavesNoTemporaryFile_data();
    void interruptedRunLeavesNoTemporaryFile();

private:
    // Joins a name onto the current slot's temporary folder.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Each row pairs arguments with a fragment the error text must contain. Widths 0, -1, 32768 and
// "2.5" all give the same range message, because -n must be a whole number from 1 to 32767. More
// than one path without --output is refused, and so is --output with no inputs.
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

// A usage error must exit with 2, print the usage text and write nothing. Standard output must
// stay empty, and the folder must still hold only the in.md made here, even in the row that names
// it as an input.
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

// The help text must mention every option and the PATH operand. The version line is only checked
// for its "1." prefix.
void TestWrapCommand::helpAndVersion()
{
    const Run help = runWrap({"--help"});
    QCOMPARE(help.status, 0);
    for (const char* word :
         {"--mode", "whole-words", "--output", "--quiet", "--line-end", "--ext", "PATH"})
        QVERIFY2(help.out.contains(word), word);
    const Run version = runWrap({"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY(version.out.startsWith("ostravel-wrap 1."));
}

// Every output line ends in CR LF by default, the last one included. With "words" and -n 2, "a b c
// d e" becomes "a b", "c d", "e". With "whole-words" and 15, "The quick brown" fills exactly 15
// characters; the space after it stays on that line and "fox" moves down. Empty input still yields
// one empty line.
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

// With chars and -n 2, "ab cd" splits into "ab", " c", "d", so a space counts as a character. The
// input's LF starts a new count, so "ef" makes a line of its own.
void TestWrapCommand::oneFileToStandardOutput()
{
    QVERIFY(writeBytes(path("in.md"), "ab cd\nef"));
    const Run run = runWrap({"--mode", "chars", "-n", "2", path("in.md")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("ab\r\n c\r\nd\r\nef\r\n"));

    // A missing file gives status 1 and exactly one message: the program name, the path as given,
    // "cannot read" and the system's error text.
    const Run missing = runWrap({"--mode", "chars", "-n", "2", path("gone.md")});
    QCOMPARE(missing.status, 1);
    QCOMPARE(missing.err,
             ("ostravel-wrap: " + path("gone.md") + ": cannot read: No such file or directory\n")
                 .toUtf8());
}

// Both ends of the allowed width range are accepted. At 1, each word of "a b" gets its own line;
// at 32767, the whole line fits on one.
void TestWrapCommand::widthBoundsAreAccepted_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("1") << "1" << QByteArray("a\r\nb\r\n");
    QTest::newRow("32767") << "32767" << QByteArray("a b\r\n");
}

void TestWrapCommand::widthBoundsAreAccepted()
{
    QFETCH(QString, n);
    QFETCH(QByteArray, expected);
    const Run run = runWrap({"--mode", "words", "-n", n}, "a b\n");
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, expected);
}

void TestWrapCommand::jobsReadAsOneAtATime_data()
{
    QTest::addColumn<QStringList>("jobs");
    QTest::newRow("2") << QStringList{"--jobs", "2"};
    QTest::newRow("5") << QStringList{"--jobs", "5"};
    QTest::newRow("default") << QStringList{};
}

void TestWrapCommand::jobsReadAsOneAtATime()
{
    QFETCH(QStringList, jobs);
    // Failures of every kind among many good inputs, and inputs whose outputs are one file
    // (the later one fails, or is written again when it is the same input): messages, files
    // and status must read exactly as with one job.
    QVERIFY(QDir(m_dir->path()).mkpath("in"));
    QStringList inputs;
    // Forty inputs, f0 to f39. File f<i> holds "word " repeated i*50 times, so f0 is empty and the
    // sizes differ. The switch on i % 8 inserts a failure or a collision after some of them.
    for (int i = 0; i < 40; ++i) {
        const QString name = path(QStringLiteral("in/f%1.md").arg(i));
        QVERIFY(writeBytes(name, QByteArray("word ").repeated(i * 50)));
        inputs << name;
        switch (i % 8) {
        case 1:
            // Every eighth input, starting at f1, is followed by a name that does not exist,
            // giving a read failure.
            inputs << path(QStringLiteral("in/missing%1.md").arg(i));
            break;
        case 3:
            QVERIFY(writeBytes(path(QStringLiteral("in/f%1.doc").arg(i)), "other"));
            inputs << path(QStringLiteral("in/f%1.doc").arg(i)); // f<i>.txt again
            break;
        case 5:
            inputs << name; // the same input again: written twice
            break;
        case 7:
            // README has no dot. It is listed for i = 7, 15, 23, 31 and 39, so the same
            // extensionless input fails five times, each in its own place in the order.
            QVERIFY(writeBytes(path("in/README"), "no dot"));
            inputs << path("in/README");
            break;
        }
    }
    // An output that cannot be written: a folder stands at its name.
    for (const char* folder : {"one/f6.txt", "many/f6.txt"})
        QVERIFY(QDir(m_dir->path()).mkpath(folder));
    // Arguments go in a fixed order: mode, width 7, the output folder, the row's extra options,
    // then all inputs in the order built above.
    const auto runInto = [&](const QString& folder, const QStringList& extra) {
        return runWrap(QStringList{"--mode", "whole-words", "-n", "7", "--output", path(folder)} +
                       extra + inputs);
    };
    // The one-job run is the reference. The other run uses the row's --jobs value, or none at all
    // to get the default.
    const Run one = runInto("one", {"--jobs", "1"});
    const Run many = runInto("many", jobs);
    QCOMPARE(one.status, 1);
    QCOMPARE(many.status, one.status);
    // Messages name the output folder, so the "many" path is swapped for "one" before comparing.
    // The lines must then match byte for byte and in order, so results are reported in input order
    // however many jobs run.
    QCOMPARE(QString::fromUtf8(many.err).replace(path("many"), path("one")),
             QString::fromUtf8(one.err));
    // The reasons tell reading from writing.
    QVERIFY(one.err.contains(": cannot read: No such file or directory\n"));
    // f6.txt cannot be written because a folder stands at that name; the message adds the system's
    // reason after the colon.
    QVERIFY(one.err.contains(": cannot write " + path("one/f6.txt").toUtf8() + ": "));
    // f3.md writes f3.txt first, so f3.doc, which maps to the same output name, is refused.
    QVERIFY(one.err.contains(": cannot write " + path("one/f3.txt").toUtf8() +
                             ": it would replace the output this run wrote from "));
    const QStringList names = QDir(path("one")).entryList(QDir::Files);
    QCOMPARE(QDir(path("many")).entryList(QDir::Files), names);
    // Forty .txt outputs minus f6 make 39. The missing inputs, README and the refused .doc files
    // add none.
    QCOMPARE(names.size(), 39); // f0 ... f39 but f6
    for (const QString& name : names)
        QCOMPARE(readBytes(path("many/" + name)), readBytes(path("one/" + name)));
}

// Only the last extension is swapped, so "report.final.doc" becomes "report.final.txt". The old
// out/b.txt is replaced, since it is not an input of this run.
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
    // Each mode gets two rows: the mixed line ends, and input whose last line has no line end.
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
    // Three runs on the same input: default line end, explicit crlf, and lf. The default must
    // match crlf.
    const Run crlf = runWrap({"--mode", mode, "-n", "2"}, input);
    const Run defaulted = runWrap({"--mode", mode, "-n", "2", "--line-end", "crlf"}, input);
    const Run lf = runWrap({"--mode", mode, "-n", "2", "--line-end", "lf"}, input);
    QCOMPARE(crlf.status, 0);
    QCOMPARE(defaulted.out, crlf.out);
    QCOMPARE(lf.status, 0);
    // This check keeps the lf comparison from passing trivially on output that has no line ends at
    // all.
    QVERIFY(crlf.out.contains("\r\n"));
    // LF output must equal the CR LF output with each pair turned into LF, so the lines break in
    // the same places.
    QCOMPARE(lf.out, QByteArray(crlf.out).replace("\r\n", "\n"));

    // The same from a file into a folder.
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    // Writing into a folder must give the same bytes as standard output did with lf.
    QVERIFY(writeBytes(path("in.md"), input));
    const Run file = runWrap(
        {"--mode", mode, "-n", "2", "--line-end", "lf", "--output", path("out"), path("in.md")});
    QCOMPARE(file.status, 0);
    QCOMPARE(readBytes(path("out/in.txt")), lf.out);
}

void TestWrapCommand::failedInputsAreReportedAndTheRestWritten()
{
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    // A named pipe stands beside the regular files. Like README, which has no dot, and the missing
    // file, it must be reported rather than wrapped.
    QCOMPARE(::mkfifo(QFile::encodeName(path("pipe.md")).constData(), 0644), 0);
    QVERIFY(writeBytes(path("README"), "no dot"));
    QVERIFY(writeBytes(path("good.md"), "x y"));
    const Run run = runWrap({"--mode", "chars", "-n", "5", "--output", path("out"), path("README"),
                             path("missing.md"), path("pipe.md"), path("good.md")});
    QCOMPARE(run.status, 1);
    // trimmed drops the final newline, so the split yields exactly one entry per message, in the
    // order the inputs were given.
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(("ostravel-wrap: " + path("README") + ": ").toUtf8()));
    QVERIFY(lines[1].startsWith(("ostravel-wrap: " + path("missing.md") + ": ").toUtf8()));
    QVERIFY(lines[2].startsWith(("ostravel-wrap: " + path("pipe.md") + ": ").toUtf8()));
    // The failures do not stop the run: good.md is still written. With chars and -n 5, "x y" is 3
    // characters, so it fits on one line.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files), QStringList{"good.txt"});
    QCOMPARE(readBytes(path("out/good.txt")), QByteArray("x y\r\n"));
}

// A folder stands for the files below it, subfolders included. In every row, "~a.txt" and ".h.txt"
// produce no output. --ext keeps only files with that extension, with or without its dot and in
// any case, and c.md still becomes c.txt.
void TestWrapCommand::foldersStandForTheFilesBelowThem_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("outputs");
    QTest::newRow("every file") << QStringList{} << QStringList{"a.txt", "b.txt", "c.txt"};
    QTest::newRow("--ext md") << QStringList{"--ext", "md"} << QStringList{"c.txt"};
    QTest::newRow("--ext .md, with its dot") << QStringList{"--ext", ".md"} << QStringList{"c.txt"};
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
    // The folder is given with a trailing slash, which must work like the plain path.
    const Run run = runWrap(
        QStringList{"--mode", "words", "-n", "1", "--output", path("out"), path("in") + "/"} +
        extra);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    // Hidden names are listed too, so a wrongly written ".h.txt" would show up.
    QStringList written = QDir(path("out")).entryList(QDir::Files | QDir::Hidden);
    std::sort(written.begin(), written.end());
    QCOMPARE(written, outputs);
    QCOMPARE(readBytes(path("out/") + outputs.first()), QByteArray("x\r\ny\r\n"));

    // A folder sent to standard output without --output is a usage error.
    const Run toStdout = runWrap({"--mode", "words", "-n", "1", path("in")});
    QCOMPARE(toStdout.status, 2);
}

void TestWrapCommand::folderPathsTellWhatTheyLeaveOut()
{
    // What the window's folder rules leave out that may have been meant is one line each on
    // standard error, and the status is 1; "~" names and hidden archive files are meant to be
    // left out, and are not told of.
    QDir dir(m_dir->path());
    // "bad?" is a folder whose name holds a "?", with a file inside it.
    QVERIFY(dir.mkpath("in/bad?") && dir.mkpath("out"));
    for (const char* file : {"in/a.md", "in/bad?/b.md", "in/~lock.md", "in/.hidden.md"})
        QVERIFY(writeBytes(path(file), "x y"));
    const QByteArray in = QFile::encodeName(path("in"));
    // writeBytesAt creates a file from a raw byte name, here one that is not UTF-8.
    QVERIFY(testutil::writeBytesAt(in + "/c\xff.md", "x y"));
    const Run run = runWrap({"--mode", "words", "-n", "1", "--output", path("out"), path("in")});
    QCOMPARE(run.status, 1);
    // The "?" folder is reported once, with a trailing slash, and its file is skipped. The
    // non-UTF-8 name is quoted with its odd byte written as a $'...' octal escape. "~lock.md" and
    // ".hidden.md" produce no line, and only a.txt is written.
    QCOMPARE(run.err, "ostravel-wrap: " + in +
                          "/bad?/: left out: its name holds a control character, a \"?\" or "
                          "bytes that are not UTF-8\n"
                          "ostravel-wrap: '" +
                          in + "/c'$'\\377''.md': left out: its name is not UTF-8\n");
    QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}

void TestWrapCommand::namesThatAreNotUtf8Work()
{
    const QByteArray dir = QFile::encodeName(m_dir->path());
    // Both folders are made from raw bytes; their names are not UTF-8.
    QCOMPARE(::mkdir(dir + "/out\xfe", 0755), 0);
    QCOMPARE(::mkdir(dir + "/in\xfd", 0755), 0);
    // Inside a folder PATH only UTF-8 names are taken, as the window lists them.
    for (const QByteArray& name : {dir + "/caf\xe9.md", dir + "/in\xfd/d\xc3\xbc.md"})
        QVERIFY(testutil::writeBytesAt(name, "a b"));

    // A file to standard output, then a file and a folder into a folder.
    const Run out = runWrapWithBytes({"--mode", "words", "-n", "1", dir + "/caf\xe9.md"});
    QCOMPARE(out.status, 0);
    QCOMPARE(out.out, QByteArray("a\r\nb\r\n"));
    // A non-UTF-8 file given directly is read, and the non-UTF-8 folder is entered. Output names
    // keep their bytes and only change the extension.
    const Run folder = runWrapWithBytes({"--mode", "words", "-n", "1", "--output", dir + "/out\xfe",
                                         dir + "/caf\xe9.md", dir + "/in\xfd"});
    QCOMPARE(folder.status, 0);
    QVERIFY2(folder.err.isEmpty(), folder.err.constData());
    // The written names are checked with access on the raw bytes rather than through a QString
    // listing.
    for (const QByteArray& name : {dir + "/out\xfe/caf\xe9.txt", dir + "/out\xfe/d\xc3\xbc.txt"})
        QVERIFY2(::access(name, F_OK) == 0, name.constData());

    // A name that is gone is reported as it is named, quoted.
    const Run gone = runWrapWithBytes({"--mode", "words", "-n", "1", dir + "/gone\xe9.md"});
    QCOMPARE(gone.status, 1);
    // Quoting follows the same style as folder paths: the odd byte becomes a $'...' octal escape
    // between single-quoted parts.
    QCOMPARE(gone.err, "ostravel-wrap: '" + dir +
                           "/gone'$'\\351''.md': cannot read: No such file or directory\n");
}

void TestWrapCommand::namesInMessagesAreQuoted()
{
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    // The three names hold a newline, an escape character and an apostrophe with a tab. None of
    // them exist, so each gives a read failure.
    const Run run = runWrap({"--mode", "words", "-n", "1", "--output", path("out"), path("a\nb.md"),
                             path("\x1b[31mred.md"), path("it's\t.md")});
    QCOMPARE(run.status, 1);
    const QByteArray dir = QFile::encodeName(m_dir->path());
    // Each control character is shown as $'\n', $'\033' or $'\t' between single-quoted parts, and
    // an apostrophe as '\''. This keeps every message on one line with no raw control bytes in it.
    QCOMPARE(run.err, "ostravel-wrap: '" + dir +
                          "/a'$'\\n''b.md': cannot read: No such file or directory\n" +
                          "ostravel-wrap: '" + dir +
                          "/'$'\\033''[31mred.md': cannot read: No such file or directory\n" +
                          "ostravel-wrap: '" + dir +
                          "/it'\\''s'$'\\t''.md': cannot read: No such file or directory\n");
}

void TestWrapCommand::outputsNeverReplaceWhatTheRunReadsOrWrote()
{
    QDir dir(m_dir->path());
    QVERIFY(dir.mkpath("in/sub") && dir.mkpath("out"));
    QVERIFY(writeBytes(path("in/x.md"), "first"));
    QVERIFY(writeBytes(path("in/sub/x.txt"), "second"));
    QVERIFY(writeBytes(path("out/own.txt"), "own"));
    QVERIFY(writeBytes(path("in/y.md"), "new"));
    QVERIFY(writeBytes(path("out/y.txt"), "read later"));
    QVERIFY(writeBytes(path("in/z.md"), "z"));
    // x.md writes out/x.txt, so sub/x.txt, which maps to the same name, is refused. own.txt would
    // overwrite itself. y.md would replace out/y.txt, which is listed later as an input, so all
    // inputs are known before any writing. z.md listed twice is simply written again.
    const Run run = runWrap({"--mode", "words", "-n", "5", "--output", path("out"), path("in/x.md"),
                             path("in/sub/x.txt"), path("out/own.txt"), path("in/y.md"),
                             path("in/z.md"), path("in/z.md"), path("out/y.txt")});
    QCOMPARE(run.status, 1);
    const QString out = path("out/");
    QCOMPARE(QString::fromUtf8(run.err),
             "ostravel-wrap: " + path("in/sub/x.txt") + ": cannot write " + out +
                 "x.txt: it would replace the output this run wrote from " + path("in/x.md") +
                 "\n"
                 "ostravel-wrap: " +
                 out + "own.txt: cannot write " + out +
                 "own.txt: it would replace its own input\n"
                 "ostravel-wrap: " +
                 path("in/y.md") + ": cannot write " + out + "y.txt: it would replace " + out +
                 "y.txt, which this run reads\n"
                 "ostravel-wrap: " +
                 out + "y.txt: cannot write " + out + "y.txt: it would replace its own input\n");
    // Every refused output leaves the files as they were; only x.txt and z.txt are written.
    QCOMPARE(readBytes(path("out/x.txt")), QByteArray("first\r\n"));
    QCOMPARE(readBytes(path("out/own.txt")), QByteArray("own"));
    QCOMPARE(readBytes(path("out/y.txt")), QByteArray("read later"));
    QCOMPARE(readBytes(path("out/z.txt")), QByteArray("z\r\n")); // the same input twice
}

void TestWrapCommand::outputIntoTheInputIsRefused_data()
{
    QTest::addColumn<QString>("script");
    // In each row the shell appends the output to the input file itself: once through a path
    // argument, once through standard input, and once through standard input named by "-".
    QTest::newRow("f >> f") << R"("$0" --mode words -n 1 "$1" >> "$1")";
    QTest::newRow("< f >> f") << R"("$0" --mode words -n 1 < "$1" >> "$1")";
    QTest::newRow("- < f >> f") << R"("$0" --mode words -n 1 - < "$1" >> "$1")";
}

void TestWrapCommand::outputIntoTheInputIsRefused()
{
    QFETCH(QString, script);
    QVERIFY(writeBytes(path("f.txt"), "a b"));
    const Run run = runWrapInShell(script, {path("f.txt")});
    // The program must see that its input and output are the same file, refuse with status 1 and
    // leave the file untouched.
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.endsWith(": input file is output file\n"), run.err.constData());
    QCOMPARE(readBytes(path("f.txt")), QByteArray("a b"));

    // Into a file of its own, as cat allows.
    const Run other = runWrapInShell(R"("$0" --mode words -n 1 "$1" >> "$1.out")", {path("f.txt")});
    QCOMPARE(other.status, 0);
    QCOMPARE(readBytes(path("f.txt.out")), QByteArray("a\r\nb\r\n"));
}

void TestWrapCommand::closedStandardStreams_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // ">&-" closes standard output and "<&-" closes standard input before the program runs. IN in
    // a message stands for the in.md path and is filled in by the slot.
    QTest::newRow("standard output")
        << R"("$0" --mode words -n 1 >&-)" << 1
        << "ostravel-wrap: -: cannot write standard output: Bad file descriptor\n";
    QTest::newRow("standard output, from a file")
        << R"("$0" --mode words -n 1 "$1" >&-)" << 1
        << "ostravel-wrap: IN: cannot write standard output: Bad file descriptor\n";
    QTest::newRow("standard input") << R"("$0" --mode words -n 1 <&-)" << 1
                                    << "ostravel-wrap: -: cannot read: Bad file descriptor\n";
    // Even --help fails with status 1 when its only output stream is closed.
    QTest::newRow("--help") << R"("$0" --help >&-)" << 1
                            << "ostravel-wrap: standard output: Bad file descriptor\n";
    // A run from a file into a folder uses neither stream, so closing both must not matter.
    QTest::newRow("into a folder, needing neither")
        << R"("$0" --mode words -n 1 --output "$2" "$1" <&- >&-)" << 0 << "";
}

void TestWrapCommand::closedStandardStreams()
{
    QFETCH(QString, script);
    QFETCH(int, status);
    QFETCH(QString, message);
    QVERIFY(writeBytes(path("in.md"), "a b"));
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    // $1 is in.md and $2 is the out folder. "c d" goes to standard input whenever it is still
    // open.
    const Run run = runWrapInShell(script, {path("in.md"), path("out")}, "c d");
    QCOMPARE(run.status, status);
    QCOMPARE(QString::fromUtf8(run.err), QString(message).replace("IN", path("in.md")));
    // In no row may in.md change.
    QCOMPARE(readBytes(path("in.md")), QByteArray("a b"));
    if (status == 0)
        QCOMPARE(readBytes(path("out/in.txt")), QByteArray("a\r\nb\r\n"));
}

void TestWrapCommand::interruptedRunLeavesNoTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("TERM") << int(SIGTERM);
    QTest::newRow("INT") << int(SIGINT);
    QTest::newRow("HUP") << int(SIGHUP);
}

void TestWrapCommand::interruptedRunLeavesNoTemporaryFile()
{
    QFETCH(int, signal);
    // One input listed many times is rewritten again and again: nearly all the time, a
    // temporary file is being written when the signal comes.
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    // The text is "word " repeated 2^20 times, about 5 MB, so each rewrite lasts long enough for
    // the signal to land during one.
    const QByteArray text = QByteArray("word ").repeated(1 << 20);
    QVERIFY(writeBytes(path("in.md"), text));
    // The target starts out as "old". Afterwards it must hold either that or the complete wrapped
    // text.
    QVERIFY(writeBytes(path("out/in.txt"), "old"));
    // The reference output comes from a normal run to standard output.
    const QByteArray wrapped = runWrap({"--mode", "chars", "-n", "80", path("in.md")}).out;
    QStringList arguments{"--mode", "chars", "-n", "80", "--output", path("out")};
    for (int i = 0; i < 1000; ++i)
        arguments << path("in.md");

    QProcess process;
    process.setProgram(qEnvironmentVariable("OSTRAVEL_WRAP"));
    process.setArguments(arguments);
    process.start();
    QVERIFY(process.waitForStarted());
    const QDir out(path("out"));
    QElapsedTimer clock;
    clock.start();
    // Polls every half millisecond, for at most 20 seconds, until a second entry appears beside
    // in.txt, which is the temporary file being written.
    while (out.entryList(QDir::Files | QDir::Hidden).size() < 2 && clock.elapsed() < 20000)
        QThread::usleep(500);
    QVERIFY2(out.entryList(QDir::Files | QDir::Hidden).size() == 2, "no temporary file seen");
    QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
    QVERIFY(process.waitForFinished(60000));

    // The run must end by the signal itself: a crash exit whose code is the signal number.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), signal);
    // Only in.txt may remain, so the temporary file is gone.
    QCOMPARE(out.entryList(QDir::Files | QDir::Hidden), QStringList{"in.txt"});
    const QByteArray left = readBytes(path("out/in.txt"));
    QVERIFY(left == "old" || left == wrapped);
}

QTEST_GUILESS_MAIN(TestWrapCommand)
#include "tst_wrapcommand.moc"
