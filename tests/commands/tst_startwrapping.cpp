/*
 * Tests StartWrapping, which wraps each listed file into a .txt of the same base name in the
 * output folder, through ScriptedWindow; that window serves the folder text, rows, mode and typed
 * answers from plain fields and records messages, prompts, progress and reports. run() first
 * checks the folder and then the list, and it prompts until it gets a width in range or a cancel.
 * It then walks the rows, reading the mode and each row afresh, yielding to the window as it goes,
 * and ends idle with the done message. Failures are reported per file while the run continues.
 * Other tests cover output names, outputs that would replace an input, cancellation by an
 * exception thrown from yield, and a second start during a run.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/startwrapping.h"
#include "engine/filepipeline.h"
#include "scan/locations.h"
#include "testutil.h"

using namespace ostravel;
using testutil::readBytes;
using testutil::writeBytes;

namespace {

// One recorded reportError call.
struct Report
{
    QString location;
    QString description;
    int line;
};

// A window made of plain values: answers the prompt from a script and records what the
// command shows.
class ScriptedWindow : public BatchRunWindow
{
public:
    QString outputFolderText() const override { return folder; }
    int rowCount() const override { return int(rows.size()); }
    // Rows are 1-based, so row 1 is rows[0].
    QString rowText(int row) const override { return rows.at(row - 1); }
    void showMessage(const QString& text) override { messages << text; }
    QString askText(const QString& prompt) override
    {
        prompts << prompt;
        // Answers are consumed in order; once they run out the prompt gets an empty text, which
        // the command treats like a cancel.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void yield() override
    {
        ++yields;
        // The hook lets a test change the rows or the mode, throw, or call run() again at the
        // command's yield points.
        if (onYield)
            onYield();
    }
    void setBusyPointer(bool on) override { busy = on; }
    // Every value is kept in order, so a test can check that the bar never goes back.
    void setProgressValue(double percent) override
    {
        progress = percent;
        progressHistory << percent;
    }
    void setProgressText(const QString& text) override { progressText = text; }
    std::optional<WrapMode> selectedMode() const override { return mode; }
    // Reports are only recorded, so a failure shows no dialog and the run carries on.
    void reportError(const QString& location, const QString& description, int line) override
    {
        reports.append({location, description, line});
    }

    QString folder;
    QStringList rows;
    QStringList answers;
    // A mode is preset so most tests only set rows and answers; reset() leaves no mode selected.
    std::optional<WrapMode> mode = WrapMode::AfterNWords;
    std::function<void()> onYield;

    QStringList messages;
    QStringList prompts;
    QList<Report> reports;
    int yields = 0;
    bool busy = false;
    // -1 means the command has not set the progress yet.
    double progress = -1;
    QList<double> progressHistory;
    // This is the idle bar text that the command is expected to restore at the end.
    QString progressText = QStringLiteral("Progress Bar");
};

} // namespace

class TestStartWrapping : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void checksAndPrompt_data();
    void checksAndPrompt();
    void outputNames_data();
    void outputNames();
    void ownInputIsNotReplaced_data();
    void ownInputIsNotReplaced();
    void twoInputsOneOutputName();
    void sameInputTwiceIsWrittenTwice();
    void outputNeverReplacesAnInputStillToCome();
    void rowsListedDuringTheRunAreNotReplaced();
    void nameWithoutDotIsReportedOnceAndSkipped();
    void emptyInputGivesOneLine();
    void noModeSelectedWritesNothing();
    void noModeSelectedStillReadsTheInput();
    void progressAtEachYield();
    void failuresAreReportedWithTheirLines();
    void folderOrFifoIsReportedNotRead();
    void modeAndRowsAreReadAfreshForEachFile();
    void rowsRemovedDuringTheRunAreSkipped();
    void secondStartDuringARunDoesNothing();
    void cancelStopsAtOnceAndKeepsTheOldOutput();
    void largeFileIsWrappedOffTheWindowsThread();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedWindow> m_window;
};

void TestStartWrapping::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath("out"));
    QVERIFY(QDir(m_dir->path()).mkpath("in"));
    m_window = std::make_unique<ScriptedWindow>();
    // The output folder exists and starts empty in every test.
    m_window->folder = path("out");
}

void TestStartWrapping::checksAndPrompt_data()
{
    QTest::addColumn<QString>("folder"); // relative to the test folder; "" stays empty
    QTest::addColumn<bool>("withRow");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QByteArray>("output"); // of in/a.md = "a b c d e", empty: none

    const QString folderMissing = kFolderMissingMessage;
    // The folder check comes before the list check, so an empty list is never mentioned and the
    // prompt is never shown.
    QTest::newRow("folder missing, list empty too")
        << "nowhere" << false << QStringList{} << QStringList{folderMissing} << 0 << QByteArray();
    QTest::newRow("empty folder text")
        << "" << true << QStringList{} << QStringList{folderMissing} << 0 << QByteArray();
    QTest::newRow("folder text names a file")
        << "in/a.md" << true << QStringList{} << QStringList{folderMissing} << 0 << QByteArray();
    // With no rows, kNoFilesMessage appears before any prompt.
    QTest::newRow("no rows") << "out" << false << QStringList{} << QStringList{kNoFilesMessage} << 0
                             << QByteArray();
    QTest::newRow("cancel") << "out" << true << QStringList{""} << QStringList{} << 1
                            << QByteArray();
    // A non-numeric answer is refused with a message and asked again; "2.5" is accepted as width
    // 2, so "a b c d e" wraps two words per line, each line ending in CR LF.
    QTest::newRow("abc, then 2.5 is n = 2")
        << "out" << true << QStringList{"abc", "2.5"}
        << QStringList{kNotNumericMessage, kDoneMessage} << 2 << QByteArray("a b\r\nc d\r\ne\r\n");
    // 0, 32768 and -1 are each refused as out of range and asked again, and the final empty answer
    // cancels with nothing written.
    QTest::newRow("0, 32768, -1 refused, then cancel")
        << "out" << true << QStringList{"0", "32768", "-1", ""}
        << QStringList{kWidthOutOfRangeMessage, kWidthOutOfRangeMessage, kWidthOutOfRangeMessage}
        << 4 << QByteArray();
    // A trailing slash on the folder is accepted; width 3 gives "a b c" and then "d e".
    QTest::newRow("folder with trailing slash")
        << "out/" << true << QStringList{"3"} << QStringList{kDoneMessage} << 1
        << QByteArray("a b c\r\nd e\r\n");
}

void TestStartWrapping::checksAndPrompt()
{
    QFETCH(QString, folder);
    QFETCH(bool, withRow);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    QFETCH(int, prompts);
    QFETCH(QByteArray, output);

    QVERIFY(writeBytes(path("in/a.md"), "a b c d e"));
    // Folders are resolved under the test folder, while an empty entry stays an empty text.
    m_window->folder = folder.isEmpty() ? QString() : path(folder);
    if (withRow)
        m_window->rows << path("in/a.md");
    m_window->answers = answers;
    StartWrapping command(*m_window);
    command.run();

    QCOMPARE(m_window->messages, messages);
    QCOMPARE(m_window->prompts.size(), prompts);
    for (const QString& prompt : m_window->prompts)
        QCOMPARE(prompt, kWidthPrompt);
    QVERIFY(m_window->reports.isEmpty());
    // When no output is expected, the whole out folder must be empty, so no partial or temporary
    // file may remain.
    if (output.isEmpty())
        QVERIFY(QDir(path("out")).isEmpty());
    else
        QCOMPARE(readBytes(path("out/a.txt")), output);
    // Whatever happened, the window is idle afterwards.
    QVERIFY(!m_window->busy);
    QCOMPARE(m_window->progressText, QStringLiteral("Progress Bar"));
    // The command is not running once run() returns, whichever branch ended it.
    QVERIFY(!command.isRunning());
}

void TestStartWrapping::outputNames_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // Only the text after the last dot is replaced: ".profile" keeps nothing before its dot,
    // "a..b" keeps "a..", and "file." gains "txt".
    QTest::newRow("two dots") << "report.final.doc"
                              << "report.final.txt";
    QTest::newRow("txt") << "notes.txt"
                         << "notes.txt";
    QTest::newRow("md") << "readme.md"
                        << "readme.txt";
    QTest::newRow("dot file") << ".profile"
                              << ".txt";
    QTest::newRow("trailing dot") << "file."
                                  << "file.txt";
    QTest::newRow("double dot") << "a..b"
                                << "a..txt";
}

void TestStartWrapping::outputNames()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QVERIFY(writeBytes(path("in/" + input), "one two three"));
    m_window->rows << path("in/" + input);
    m_window->answers << "2";
    StartWrapping(*m_window).run();
    // Hidden files are listed too, so a dot-named output or a leftover temporary file would show
    // up.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{output});
    // Width 2 in words mode gives "one two" and then "three", each ending in CR LF.
    QCOMPARE(readBytes(path("out/" + output)), QByteArray("one two\r\nthree\r\n"));
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
}

void TestStartWrapping::ownInputIsNotReplaced_data()
{
    QTest::addColumn<bool>("hardLink"); // else the input lies in the output folder
    QTest::newRow("input in the output folder") << false;
    QTest::newRow("output a hard link to the input") << true;
}

void TestStartWrapping::ownInputIsNotReplaced()
{
    QFETCH(bool, hardLink);
    // Either the input itself is out/notes.txt, or out/notes.txt is a hard link to the input; in
    // both cases the output is the same file as the input.
    const QString input = hardLink ? path("in/notes.md") : path("out/notes.txt");
    QVERIFY(writeBytes(input, "abcdef\n"));
    // ::link returns 0 on success.
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(input), QFile::encodeName(path("out/notes.txt"))), 0);
    QVERIFY(writeBytes(path("in/b.md"), "b"));
    m_window->rows << input << path("in/b.md");
    m_window->answers << "4";
    // Characters mode at width 4; only b.md is written, as "b" followed by CR LF.
    m_window->mode = WrapMode::AfterNChars;
    StartWrapping(*m_window).run();
    QCOMPARE(readBytes(path("out/notes.txt")), QByteArray("abcdef\n"));
    QCOMPARE(m_window->reports.size(), 1);
    // Write refusals are reported tagged 282, naming the output path.
    QCOMPARE(m_window->reports[0].line, 282);
    QCOMPARE(m_window->reports[0].description,
             path("out/notes.txt") + " was not written: it would replace its own input.");
    QCOMPARE(readBytes(path("out/b.txt")), QByteArray("b\r\n")); // the run goes on
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
}

void TestStartWrapping::twoInputsOneOutputName()
{
    QVERIFY(QDir(path("in")).mkpath("a"));
    QVERIFY(QDir(path("in")).mkpath("b"));
    QVERIFY(writeBytes(path("in/a/x.doc"), "first"));
    QVERIFY(writeBytes(path("in/b/x.txt"), "second"));
    m_window->rows << path("in/a/x.doc") << path("in/b/x.txt");
    m_window->answers << "5";
    StartWrapping(*m_window).run();
    QCOMPARE(readBytes(path("out/x.txt")), QByteArray("first\r\n"));
    QCOMPARE(m_window->reports.size(), 1);
    QCOMPARE(m_window->reports[0].line, 282);
    QCOMPARE(m_window->reports[0].description,
             path("out/x.txt") +
                 " was not written: it would replace the output this run wrote "
                 "from " +
                 path("in/a/x.doc") + ".");
}

void TestStartWrapping::sameInputTwiceIsWrittenTwice()
{
    QVERIFY(writeBytes(path("in/a.md"), "a b c"));
    QVERIFY(QDir(path("in")).mkdir("linked"));
    // QFile::link creates a symbolic link.
    QVERIFY(QFile::link(path("in/a.md"), path("in/linked/a.md")));
    QVERIFY(writeBytes(path("out/a.txt"), "from an earlier run"));
    // Once by its path, once through a link: the same file.
    m_window->rows << path("in/a.md") << path("in/linked/a.md");
    m_window->answers << "2";
    StartWrapping(*m_window).run();
    // The same file reached through two paths rewrites its own output without a collision report,
    // and the file left by an earlier run is replaced.
    QVERIFY(m_window->reports.isEmpty());
    QCOMPARE(readBytes(path("out/a.txt")), QByteArray("a b\r\nc\r\n"));
}

void TestStartWrapping::outputNeverReplacesAnInputStillToCome()
{
    // Row 1's output is row 2's input: neither is written over.
    QVERIFY(writeBytes(path("in/x.md"), "new"));
    QVERIFY(writeBytes(path("out/x.txt"), "keep"));
    // Row 1 would write out/x.txt, which row 2 reads, and row 2 would write out/x.txt over itself,
    // so both are refused tagged 282 and the file keeps "keep".
    m_window->rows << path("in/x.md") << path("out/x.txt");
    m_window->answers << "3";
    StartWrapping(*m_window).run();
    QCOMPARE(readBytes(path("out/x.txt")), QByteArray("keep"));
    QCOMPARE(m_window->reports.size(), 2);
    QCOMPARE(m_window->reports[0].line, 282);
    QCOMPARE(m_window->reports[1].line, 282);
    QCOMPARE(m_window->reports[0].description, path("out/x.txt") +
                                                   " was not written: it would replace " +
                                                   path("out/x.txt") + ", which this run reads.");
}

void TestStartWrapping::rowsListedDuringTheRunAreNotReplaced()
{
    // A row appended during the run and dragged up among the rows still to come.
    QVERIFY(writeBytes(path("in/a.md"), "a"));
    QVERIFY(writeBytes(path("in/x.md"), "new"));
    QVERIFY(writeBytes(path("out/x.txt"), "keep"));
    m_window->rows << path("in/a.md") << path("in/x.md");
    m_window->answers << "3";
    int yields = 0;
    // The row added here lies past the row count the loop started with, yet in/x.md's output is
    // still refused, because what a write would replace is checked against the rows as they are at
    // that moment.
    m_window->onYield = [&] {
        if (++yields == 3) // after the first file
            m_window->rows.insert(2, path("out/x.txt"));
    };
    StartWrapping command(*m_window);
    command.setYieldInterval(0);
    command.run();
    QCOMPARE(readBytes(path("out/a.txt")), QByteArray("a\r\n"));
    QCOMPARE(readBytes(path("out/x.txt")), QByteArray("keep"));
    QCOMPARE(m_window->reports.size(), 1);
    QCOMPARE(m_window->reports[0].line, 282);
}

void TestStartWrapping::nameWithoutDotIsReportedOnceAndSkipped()
{
    // A name without a dot has no extension to replace; it is reported once, tagged 142 at
    // kStartWrappingLocation, and the next row still runs.
    QVERIFY(writeBytes(path("in/README"), "no dot"));
    QVERIFY(writeBytes(path("in/b.md"), "b"));
    m_window->rows << path("in/README") << path("in/b.md");
    m_window->answers << "3";
    StartWrapping(*m_window).run();
    QCOMPARE(m_window->reports.size(), 1);
    QCOMPARE(m_window->reports[0].location, kStartWrappingLocation);
    QCOMPARE(m_window->reports[0].line, 142);
    QVERIFY(m_window->reports[0].description.contains(path("in/README")));
    QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"b.txt"});
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
}

void TestStartWrapping::emptyInputGivesOneLine()
{
    QVERIFY(writeBytes(path("in/empty.md"), ""));
    m_window->rows << path("in/empty.md");
    m_window->answers << "3";
    StartWrapping(*m_window).run();
    // An empty input still yields one empty line, written as CR LF.
    QCOMPARE(readBytes(path("out/empty.txt")), QByteArray("\r\n"));
}

void TestStartWrapping::noModeSelectedWritesNothing()
{
    QVERIFY(writeBytes(path("in/a.md"), "a b"));
    m_window->rows << path("in/a.md");
    m_window->answers << "3";
    // With no mode selected the run ends with the done message and writes no file.
    m_window->mode.reset();
    StartWrapping(*m_window).run();
    QVERIFY(QDir(path("out")).isEmpty());
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
    QVERIFY(m_window->reports.isEmpty());
}

void TestStartWrapping::noModeSelectedStillReadsTheInput()
{
    QVERIFY(writeBytes(path("in/a.md"), "a b"));
    QVERIFY(QDir(path("in")).mkdir("folder.md"));
    // Even without a mode each row is read, so the missing file and the folder are both reported
    // tagged 148.
    m_window->rows << path("in/missing.md") << path("in/a.md") << path("in/folder.md");
    m_window->answers << "3";
    m_window->mode.reset();
    StartWrapping(*m_window).run();
    QCOMPARE(m_window->reports.size(), 2);
    QCOMPARE(m_window->reports[0].line, 148);
    // The read error text is the path, a colon, and the system's message.
    QCOMPARE(m_window->reports[0].description,
             path("in/missing.md") + ": No such file or directory");
    QCOMPARE(m_window->reports[1].line, 148);
    QVERIFY(QDir(path("out")).isEmpty());
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
}

void TestStartWrapping::progressAtEachYield()
{
    // Names with "%" and "%p" reach the window as built; the first input is large enough for
    // the pipeline to report its progress more than once.
    QVERIFY(writeBytes(path("in/a%pb.md"), QByteArray("word ").repeated(700 << 10)));
    QVERIFY(writeBytes(path("in/50% done.md"), "small"));
    m_window->rows << path("in/a%pb.md") << path("in/50% done.md");
    m_window->answers << "9";
    QList<QPair<double, QString>> seen;
    // Each yield records the bar value and the bar text current at that moment.
    m_window->onYield = [&] { seen.append({m_window->progress, m_window->progressText}); };
    StartWrapping wrapping(*m_window);
    wrapping.setYieldInterval(0);
    wrapping.run();

    const QString first = QStringLiteral("Processing: a%pb.md");
    const QString second = QStringLiteral("Processing: 50% done.md");
    // The first row's share of the list once its name shows ...
    QVERIFY(seen.size() > 4);
    // The second recorded yield shows row 1's share of two rows, 50, beside the file name without
    // its folder.
    QCOMPARE(seen[1], qMakePair(50.0, first));
    // ... then the file's own percentage: up to 100 by the time the next row starts, and
    // more than 1 along the way (a fraction would stay under 1, then jump).
    qsizetype next = 0;
    // This finds the first yield that names the second file; the yield just before it must show
    // the first file finished at 100.
    while (next < seen.size() && seen[next].second != second)
        ++next;
    QVERIFY(next < seen.size());
    QCOMPARE(seen[next - 1], qMakePair(100.0, first));
    double along = 0;
    // These entries are the first file's own percentages; values of exactly 50 are skipped because
    // they cannot be told apart from the row share.
    for (qsizetype i = 2; i < next - 1; ++i) {
        if (seen[i].first != 50.0)
            along = std::max(along, seen[i].first);
    }
    QVERIFY2(along > 1.0, qPrintable(QString::number(along)));
    // The second row's share, its name as built.
    QCOMPARE(seen[next], qMakePair(100.0, second));
    // After the run the bar is back at 0 with its idle text.
    QCOMPARE(m_window->progress, 0.0);
    QCOMPARE(m_window->progressText, QStringLiteral("Progress Bar"));
}

void TestStartWrapping::failuresAreReportedWithTheirLines()
{
    // A missing input fails its read (148); a read-only output fails its write (282). The
    // rows between and after still run, and the run ends idle with "Done.".
    QVERIFY(writeBytes(path("in/locked.md"), "new"));
    QVERIFY(writeBytes(path("out/locked.txt"), "keep"));
    // Read-only for the owner, so writing locked.txt fails.
    QVERIFY(QFile::setPermissions(path("out/locked.txt"), QFile::ReadOwner));
    QVERIFY(writeBytes(path("in/fine.md"), "fine"));
    m_window->rows << path("in/missing.md") << path("in/locked.md") << path("in/fine.md");
    m_window->answers << "3";
    StartWrapping(*m_window).run();

    QCOMPARE(m_window->reports.size(), 2);
    QCOMPARE(m_window->reports[0].line, 148);
    QCOMPARE(m_window->reports[0].description,
             path("in/missing.md") + ": No such file or directory");
    QCOMPARE(m_window->reports[1].line, 282);
    QVERIFY(m_window->reports[1].description.contains("read-only"));
    QCOMPARE(readBytes(path("out/locked.txt")), QByteArray("keep"));
    QVERIFY(!QFileInfo::exists(path("out/missing.txt")));
    // The run carries on past both failures, and fine.md is still written.
    QCOMPARE(readBytes(path("out/fine.txt")), QByteArray("fine\r\n"));
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
    QVERIFY(!m_window->busy);
    QCOMPARE(m_window->progress, 0.0);
}

void TestStartWrapping::folderOrFifoIsReportedNotRead()
{
    QVERIFY(QDir(path("in")).mkdir("folder.md"));
    // mkfifo returns 0 on success; the FIFO is left without a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(path("in/pipe.md")).constData(), 0644), 0);
    m_window->rows << path("in/folder.md") << path("in/pipe.md");
    m_window->answers << "3";
    StartWrapping(*m_window).run(); // a read of the FIFO would block here for ever
    // Both the folder and the FIFO are reported tagged 148, and nothing is written.
    QCOMPARE(m_window->reports.size(), 2);
    QCOMPARE(m_window->reports[0].line, 148);
    QCOMPARE(m_window->reports[1].line, 148);
    QVERIFY(QDir(path("out")).isEmpty());
}

void TestStartWrapping::modeAndRowsAreReadAfreshForEachFile()
{
    QVERIFY(writeBytes(path("in/a.md"), "abcdef"));
    QVERIFY(writeBytes(path("in/b.md"), "abcdef"));
    QVERIFY(writeBytes(path("in/c.md"), "ghijkl"));
    m_window->rows << path("in/a.md") << path("in/b.md");
    m_window->answers << "4";
    // The run starts in words mode, where the single six-letter word is kept whole at width 4 and
    // gives "abcdef".
    m_window->mode = WrapMode::AfterNWords;
    int yields = 0;
    m_window->onYield = [&] {
        // After the first file: change the mode, the second row and append a third row.
        if (++yields == 3) {
            m_window->mode = WrapMode::AfterNChars;
            m_window->rows[1] = path("in/c.md");
            m_window->rows << path("in/a.md");
        }
    };
    StartWrapping command(*m_window);
    command.setYieldInterval(0);
    command.run();
    // a.md was wrapped in words mode before the change, and row 2 is read after it, so c.md is
    // wrapped by characters at width 4 into "ghij" and "kl" and b.md is never written.
    QCOMPARE(readBytes(path("out/a.txt")), QByteArray("abcdef\r\n"));
    QCOMPARE(readBytes(path("out/c.txt")), QByteArray("ghij\r\nkl\r\n"));
    QVERIFY(!QFileInfo::exists(path("out/b.txt")));
    // The appended row is not processed: the loop's end is the count at its start, so the
    // words-mode output of a.md stands.
    QCOMPARE(readBytes(path("out/a.txt")), QByteArray("abcdef\r\n"));
}

void TestStartWrapping::rowsRemovedDuringTheRunAreSkipped()
{
    QVERIFY(writeBytes(path("in/a.md"), "a"));
    QVERIFY(writeBytes(path("in/b.md"), "b"));
    m_window->rows << path("in/a.md") << path("in/b.md");
    m_window->answers << "3";
    // Clearing the list at the first yield leaves no rows to read, and rows that are gone are
    // skipped without a report.
    m_window->onYield = [&] { m_window->rows.clear(); };
    StartWrapping(*m_window).run();
    QVERIFY(QDir(path("out")).isEmpty());
    QVERIFY(m_window->reports.isEmpty());
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
}

void TestStartWrapping::secondStartDuringARunDoesNothing()
{
    QVERIFY(writeBytes(path("in/a.md"), "a b"));
    m_window->rows << path("in/a.md");
    m_window->answers << "3"
                      << "5";
    StartWrapping command(*m_window);
    bool runningInside = false;
    // The nested run() sees isRunning() true and returns without prompting, so the second answer,
    // "5", is never taken.
    m_window->onYield = [&] {
        runningInside = command.isRunning();
        command.run();
    };
    command.run();
    QVERIFY(runningInside);
    QCOMPARE(m_window->prompts.size(), 1);
    QCOMPARE(m_window->messages, QStringList{kDoneMessage});
}

void TestStartWrapping::cancelStopsAtOnceAndKeepsTheOldOutput()
{
    // 1 << 20 is 1048576 repeats of the five-byte word, a 5 MiB input.
    QVERIFY(writeBytes(path("in/big.md"), QByteArray("word ").repeated(1 << 20)));
    QVERIFY(writeBytes(path("out/big.txt"), "old"));
    m_window->rows << path("in/big.md");
    m_window->answers << "3";
    int yields = 0;
    m_window->onYield = [&] {
        if (++yields == 3) // inside the file, while its output is being written
            throw Cancelled();
    };
    StartWrapping command(*m_window);
    command.setYieldInterval(0);
    // Cancelled propagates out of run(), yet the command is no longer running afterwards and the
    // old output is kept whole.
    QVERIFY_THROWS_EXCEPTION(Cancelled, command.run());
    QVERIFY(!command.isRunning());
    QCOMPARE(readBytes(path("out/big.txt")), QByteArray("old"));
    // No temporary file is left beside big.txt.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.txt"});
    QVERIFY(m_window->reports.isEmpty());
}

void TestStartWrapping::largeFileIsWrappedOffTheWindowsThread()
{
    // Several reads' worth: the pipeline runs on a thread of its own while the window's
    // thread yields and moves the bar with every report, in order, up to 100.
    QByteArray text;
    // Lines are added until the text reaches 5 << 20 bytes (5 MiB); lines whose i is divisible by
    // 7 end in CR LF, and the rest end in LF after non-ASCII words.
    for (int i = 0; text.size() < (5 << 20); ++i)
        text += QByteArray("line ") + QByteArray::number(i) + (i % 7 ? " wörds here\n" : "\r\n");
    QVERIFY(writeBytes(path("in/big.md"), text));
    m_window->rows << path("in/big.md");
    m_window->answers << "3";
    m_window->mode = WrapMode::AfterNCharsWholeWords;
    bool onWindowThread = true;
    m_window->onYield = [&] {
        // Every yield must run on the test object's thread, which is the window's thread.
        onWindowThread = onWindowThread && QThread::currentThread() == thread();
    };
    StartWrapping command(*m_window);
    command.setYieldInterval(0);
    command.run();
    QVERIFY(m_window->reports.isEmpty());
    QVERIFY(onWindowThread);
    // The expected output comes from calling wrapFile directly with the same mode and width.
    wrapFile(path("in/big.md"), path("expected.txt"), WrapMode::AfterNCharsWholeWords, 3);
    QCOMPARE(readBytes(path("out/big.txt")), readBytes(path("expected.txt")));
    // The row's share, then the file's percentages, never back, up to 100; then the idle bar.
    const QList<double>& shown = m_window->progressHistory;
    QVERIFY(shown.size() >= 4);
    // The first value is the single row's share, 100, the last is the idle 0, and the values in
    // between are the file's own percentages.
    QCOMPARE(shown.first(), 100.0);
    QCOMPARE(shown.last(), 0.0);
    const QList<double> file = shown.mid(1, shown.size() - 2);
    QVERIFY2(std::is_sorted(file.begin(), file.end()), "the bar went back");
    // At least two values strictly between 0 and 100 show that progress was reported along the
    // way.
    QVERIFY(std::count_if(file.begin(), file.end(), [](double v) { return v > 0 && v < 100; }) >=
            2);
    QCOMPARE(file.last(), 100.0);
}

QTEST_GUILESS_MAIN(TestStartWrapping)
#include "tst_startwrapping.moc"
