#include "cli/wrapcommand.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "cli/orderedjobs.h"
#include "cli/shellquote.h"
#include "engine/fileerror.h"
#include "engine/fileid.h"
#include "engine/filepipeline.h"
#include "engine/inputfile.h"
#include "engine/posixio.h"
#include "engine/runfiles.h"
#include "engine/temporaryfiles.h"
#include "engine/wrapmode.h"
#include "scan/folderscan.h"
#include "scan/harvest.h"
#include "scan/paths.h"
#include "scan/pathtests.h"
#include "scan/procedure.h"

namespace ostravel {

namespace {

enum ExitStatus { AllWritten = 0, SomeFailed = 1, UsageError = 2 };

constexpr size_t kMaxJobs = 64;
constexpr size_t kStreamBuffer = size_t(1) << 20;

// The standard streams as messages name them.
const QString kStandardInput = QStringLiteral("standard input");
const QString kStandardOutput = QStringLiteral("standard output");

const char kUsage[] = "Usage: ostravel-wrap --mode MODE -n N [--line-end crlf|lf] [--output DIR] "
                      "[--jobs N] [--quiet] [PATH...]\n"
                      "Try 'ostravel-wrap --help' for more information.\n";

// The whole text to standard output or standard error: false, with errno set, when it could
// not be written.
bool printTo(int fd, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return writeAll(fd, bytes.constData(), size_t(bytes.size()));
}

// A value from the command line inside a message: in double quotes, or quoted for the shell
// when it holds what must not reach the terminal.
QString quotedValue(const QString& value)
{
    const QString quoted = quotedName(value);
    return quoted == value ? QLatin1Char('"') + value + QLatin1Char('"') : quoted;
}

int usageError(const QString& message)
{
    printTo(STDERR_FILENO, QStringLiteral("ostravel-wrap: %1\n").arg(message));
    printTo(STDERR_FILENO, QString::fromLatin1(kUsage));
    return UsageError;
}

// One line on standard error about one input (or what a folder left out).
void reportFailure(const QString& input, const QString& reason)
{
    printTo(STDERR_FILENO,
            QStringLiteral("ostravel-wrap: %1: %2\n").arg(quotedName(input), reason));
}

// What failed for one input: reading it, or writing where its text goes.
QString failureReason(const QString& input, const FileError& error)
{
    const bool reading = error.path() == input || error.path() == kStandardInput;
    if (reading)
        return QStringLiteral("cannot read: ") + error.reason();
    return QStringLiteral("cannot write %1: %2").arg(quotedName(error.path()), error.reason());
}

// A failure of a standard stream itself (a closed one gives "Bad file descriptor").
int streamFailure(const QString& stream)
{
    printTo(STDERR_FILENO,
            QStringLiteral("ostravel-wrap: %1: %2\n").arg(stream, qt_error_string(errno)));
    return SomeFailed;
}

// One line on a terminal's standard error that follows the run, redrawn at most ten times a
// second so that it never costs more than the work it reports.
class ProgressLine
{
public:
    explicit ProgressLine(bool enabled) : m_enabled(enabled) { m_clock.start(); }
    ~ProgressLine() { clear(); }

    void show(int index, int count, const QString& name, double percent)
    {
        if (!m_enabled || (m_shown && m_clock.elapsed() < 100))
            return;
        m_clock.restart();
        QString text = QStringLiteral("[%1/%2] %3 %4%")
                           .arg(QString::number(index), QString::number(count), quotedName(name),
                                QString::number(int(percent)));
        const qsizetype width = qMax(m_width, text.size());
        m_width = text.size();
        printTo(STDERR_FILENO, QLatin1Char('\r') + text.leftJustified(width));
        m_shown = true;
    }

    void clear()
    {
        if (!m_shown)
            return;
        printTo(STDERR_FILENO,
                QLatin1Char('\r') + QString(m_width, QLatin1Char(' ')) + QLatin1Char('\r'));
        m_shown = false;
        m_width = 0;
    }

private:
    bool m_enabled;
    bool m_shown = false;
    qsizetype m_width = 0;
    QElapsedTimer m_clock;
};

void writeToStandardOutput(const char* data, size_t length)
{
    if (!writeAll(STDOUT_FILENO, data, length))
        throw FileError(kStandardOutput, qt_error_string(errno));
}

size_t readStandardInput(char* buffer, size_t capacity)
{
    const ssize_t got = readRetrying(STDIN_FILENO, buffer, capacity);
    if (got < 0)
        throw FileError(kStandardInput, qt_error_string(errno));
    return size_t(got);
}

// What a folder PATH leaves out that may have been meant, and failures inside its walk, go to
// standard error, one line each; the walk goes on, and the exit status is 1.
class WalkReports : public ErrorReporter
{
public:
    void reportError(const QString&, const QString& description, int) override
    {
        printTo(STDERR_FILENO, QStringLiteral("ostravel-wrap: %1\n").arg(description));
        failed = true;
    }
    void leftOut(const QString& path, const QString& reason)
    {
        reportFailure(path, reason);
        failed = true;
    }
    bool failed = false;
};

// Every PATH that is a folder stands for the files below it, as a folder dropped on the
// window's list does: breadth first, "~" names and hidden archive files left out, only names
// with the extension when one is given.
QStringList expandFolders(const QStringList& paths, const QString& extension, WalkReports& reports)
{
    const QString pattern = extensionPattern(extension);
    QStringList inputs;
    for (const QString& path : paths) {
        if (!FolderExists(path)) {
            inputs.append(path);
            continue;
        }
        const QString folder = withoutTrailingSlashes(path);
        QStringList folders{folder == QLatin1String("/") ? folder : folder + QLatin1Char('/')};
        FolderWalk walk(reports);
        walk.onLeftOut(
            [&](const QString& left, const QString& why) { reports.leftOut(left, why); });
        walk.extend(folders, true);
        QStringList unlisted;
        harvestFiles(
            folders, pattern,
            [&](int, auto&& statement) {
                try {
                    statement();
                } catch (const FileError& error) {
                    reports.leftOut(error.path(), QStringLiteral("left out: ") + error.reason());
                } catch (const std::exception& error) {
                    reports.reportError({}, QString::fromUtf8(error.what()), 0);
                }
            },
            [&](const QString& file) { inputs.append(file); }, [] {}, &unlisted);
        for (const QString& file : unlisted)
            reports.leftOut(file, QStringLiteral("left out: its name is not UTF-8"));
    }
    return inputs;
}

// Writing to standard output the file being read, with bytes of it still to read, would feed
// the input its own output (ostravel-wrap f >> f): refused, as cat refuses it.
void refuseOutputIntoInput(const QString& input, FileId id, bool bytesLeft)
{
    struct stat out;
    if (bytesLeft && ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) &&
        FileId{out.st_dev, out.st_ino} == id)
        throw FileError(input, QStringLiteral("input file is output file"));
}

void refuseStandardOutputIntoInput()
{
    struct stat in;
    if (::fstat(STDIN_FILENO, &in) != 0 || !S_ISREG(in.st_mode))
        return;
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    refuseOutputIntoInput(QStringLiteral("-"), FileId{in.st_dev, in.st_ino},
                          at >= 0 && at < in.st_size);
}

// One input (a file, or standard input for "-") wrapped to standard output.
int wrapToStandardOutput(const QString& path, WrapMode mode, int n, LineBreak lineBreak,
                         ProgressLine& progress)
{
    try {
        if (path == QLatin1String("-")) {
            refuseStandardOutputIntoInput();
            wrapStream(readStandardInput, writeToStandardOutput, mode, n, kStreamBuffer, {},
                       lineBreak);
        } else {
            InputFile in(path);
            const qint64 size = in.size();
            refuseOutputIntoInput(path, in.id(), size > 0);
            wrapStream([&](char* buffer, size_t capacity) { return in.read(buffer, capacity); },
                       writeToStandardOutput, mode, n, kStreamBuffer,
                       [&](qint64 done) {
                           progress.show(1, 1, FileNameOfPath(path),
                                         size > 0 ? double(done) * 100.0 / double(size) : 100.0);
                       },
                       lineBreak);
        }
    } catch (const FileError& error) {
        progress.clear();
        reportFailure(path, failureReason(path, error));
        return SomeFailed;
    }
    return AllWritten;
}

// Every input into the folder, up to `jobs` at a time. No output replaces an input of the run
// or an output the run wrote from another input (RunFiles); every input is known before the
// first is read. Every message, every output and the exit status are those of one input at a
// time: messages come in input order, and inputs whose outputs may be one file are wrapped one
// after the other, in order, so each sees what the ones before it wrote.
int wrapIntoFolder(const QStringList& paths, const QString& folder, WrapMode mode, int n,
                   LineBreak lineBreak, size_t jobs, ProgressLine& progress)
{
    RunFiles files;
    for (const QString& path : paths)
        files.addInput(path);
    const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    const size_t count = size_t(paths.size());

    // The output of each input, and, when inputs run at once, the input before it whose output
    // may be the same file (the same name, or a name of a file that is there already).
    std::vector<std::optional<QString>> outputs(count);
    std::vector<std::optional<size_t>> after(count);
    std::map<QString, size_t> lastByName;
    std::unordered_map<FileId, size_t, FileIdHash> lastById;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<QString> name = outputFileName(FileNameOfPath(paths.at(qsizetype(i))));
        if (!name)
            continue;
        outputs[i] = prefix + *name;
        if (jobs == 1)
            continue; // one at a time, each sees what the ones before it wrote
        std::optional<size_t> previous;
        if (const auto found = lastByName.find(*outputs[i]); found != lastByName.end())
            previous = found->second;
        lastByName[*outputs[i]] = i;
        if (const std::optional<FileId> id = regularFileId(*outputs[i])) {
            if (const auto found = lastById.find(*id); found != lastById.end())
                previous = previous ? std::max(*previous, found->second) : found->second;
            lastById[*id] = i;
        }
        after[i] = previous;
    }

    std::mutex mutex; // over files and done
    std::condition_variable finished;
    std::vector<char> done(count, 0);
    const auto wrapOne = [&](size_t i) -> std::optional<QString> {
        const QString& path = paths.at(qsizetype(i));
        if (!outputs[i])
            return QStringLiteral("the file name has no \".\", so it has no output name");
        const QString& output = *outputs[i];
        std::unique_lock lock(mutex);
        if (after[i])
            finished.wait(lock, [&] { return done[*after[i]] != 0; });
        // Done however it ends, so that no input waiting for this one waits for ever.
        struct Done
        {
            std::unique_lock<std::mutex>& lock;
            char& flag;
            std::condition_variable& finished;
            ~Done()
            {
                if (!lock.owns_lock())
                    lock.lock();
                flag = 1;
                finished.notify_all();
            }
        } markDone{lock, done[i], finished};
        const std::optional<RunFiles::Clash> clash = files.beginWrite(path, output);
        lock.unlock();
        std::optional<QString> failure;
        if (clash) {
            failure = QStringLiteral("cannot write %1: %2")
                          .arg(quotedName(output), clashReason(*clash, quotedName));
        } else {
            try {
                wrapFile(
                    path, output, mode, n,
                    [&](double percent) {
                        if (jobs == 1)
                            progress.show(int(i) + 1, int(count), FileNameOfPath(path), percent);
                    },
                    lineBreak);
                lock.lock();
                files.endWrite(output);
                lock.unlock();
            } catch (const FileError& error) {
                failure = failureReason(path, error);
            }
        }
        return failure;
    };

    int status = AllWritten;
    runInOrder<std::optional<QString>>(
        count, jobs, wrapOne, [&](size_t i, std::optional<QString>& failure) {
            const QString& path = paths.at(qsizetype(i));
            if (failure) {
                progress.clear();
                reportFailure(path, *failure);
                status = SomeFailed;
            } else if (jobs > 1) {
                progress.show(int(i) + 1, int(count), FileNameOfPath(path), 100.0);
            }
        });
    return status;
}

} // namespace

int runWrapCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Word-wraps text files. Every line of the input is wrapped by itself and "
                       "every output line ends with CR LF (or LF, with --line-end lf).\n\n"
                       "Modes:\n"
                       "  words        a line break after every n words (words are cut at "
                       "every space)\n"
                       "  chars        a line break after every n characters\n"
                       "  whole-words  a line break before a word that would carry the line "
                       "past n characters; words are never cut"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption modeOption(QStringLiteral("mode"),
                                        QStringLiteral("words, chars or whole-words."),
                                        QStringLiteral("MODE"));
    const QCommandLineOption widthOption(QStringLiteral("n"),
                                         QStringLiteral("A whole number from 1 to 32767."),
                                         QStringLiteral("N"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"),
        QStringLiteral("Write one output per PATH into DIR, named after the input's file name up "
                       "to its last \".\" with \".txt\" appended; an existing file is replaced "
                       "(through a symbolic link, the file it names), but never one this run "
                       "reads or has written from another input."),
        QStringLiteral("DIR"));
    const QCommandLineOption lineEndOption(
        QStringLiteral("line-end"),
        QStringLiteral("What ends every output line: crlf (the default, as the window writes) or "
                       "lf."),
        QStringLiteral("crlf|lf"), QStringLiteral("crlf"));
    const QCommandLineOption jobsOption(
        QStringLiteral("jobs"),
        QStringLiteral("With --output: wrap up to N inputs at once (default: one per processor "
                       "core). Messages, outputs and the exit status are those of one at a time."),
        QStringLiteral("N"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("Show no progress line."));
    const QCommandLineOption extensionOption(
        QStringLiteral("ext"),
        QStringLiteral("Take only files ending in .EXT from folders given as PATH (case does "
                       "not matter; a leading \".\" may be typed or not; * for all files, the "
                       "default)."),
        QStringLiteral("EXT"), QStringLiteral("*"));
    parser.addOptions({modeOption, widthOption, lineEndOption, outputOption, jobsOption,
                       quietOption, extensionOption});
    parser.addPositionalArgument(
        QStringLiteral("PATH"),
        QStringLiteral("Input files, in order; a folder stands for every file in it and below "
                       "it. Without --output: at most one file, and none or \"-\" reads "
                       "standard input; the result goes to standard output."),
        QStringLiteral("[PATH...]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        if (!printTo(STDOUT_FILENO, parser.helpText()))
            return streamFailure(kStandardOutput);
        return AllWritten;
    }
    if (parser.isSet(versionOption)) {
        if (!printTo(STDOUT_FILENO,
                     QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                   QCoreApplication::applicationVersion())))
            return streamFailure(kStandardOutput);
        return AllWritten;
    }

    if (!parser.isSet(modeOption))
        return usageError(QStringLiteral("missing --mode"));
    const std::optional<WrapMode> mode = wrapModeFromName(parser.value(modeOption));
    if (!mode) {
        return usageError(QStringLiteral("unknown mode %1 (use words, chars or whole-words)")
                              .arg(quotedValue(parser.value(modeOption))));
    }
    if (!parser.isSet(widthOption))
        return usageError(QStringLiteral("missing -n"));
    bool numeric = false;
    const int n = parser.value(widthOption).toInt(&numeric);
    if (!numeric || n < kMinWrapWidth || n > kMaxWrapWidth) {
        return usageError(wrapWidthRangeText() +
                          QStringLiteral(", not %1").arg(quotedValue(parser.value(widthOption))));
    }

    const QString lineEnd = parser.value(lineEndOption);
    if (lineEnd != QLatin1String("crlf") && lineEnd != QLatin1String("lf"))
        return usageError(
            QStringLiteral("unknown line end %1 (use crlf or lf)").arg(quotedValue(lineEnd)));
    const LineBreak lineBreak = lineEnd == QLatin1String("lf") ? LineBreak::Lf : LineBreak::CrLf;

    // As many as the cores, and no more than the temporary files a signal can clean up.
    size_t jobs = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMaxJobs);
    if (parser.isSet(jobsOption)) {
        bool whole = false;
        const int asked = parser.value(jobsOption).toInt(&whole);
        if (!whole || asked < 1 || size_t(asked) > kMaxJobs) {
            return usageError(QStringLiteral("--jobs must be a whole number from 1 to %1, not %2")
                                  .arg(kMaxJobs)
                                  .arg(quotedValue(parser.value(jobsOption))));
        }
        jobs = size_t(asked);
    }

    const QStringList paths = parser.positionalArguments();
    ProgressLine progress(!parser.isSet(quietOption) && ::isatty(STDERR_FILENO));
    if (parser.isSet(outputOption)) {
        const QString folder = withoutTrailingSlashes(parser.value(outputOption));
        if (!FolderExists(folder))
            return usageError(
                QStringLiteral("output folder does not exist: %1").arg(quotedName(folder)));
        if (paths.isEmpty())
            return usageError(QStringLiteral("no input files (--output needs at least one PATH)"));
        if (paths.contains(QStringLiteral("-")))
            return usageError(
                QStringLiteral("standard input (\"-\") cannot be used with --output"));
        WalkReports walkReports;
        const QStringList inputs = expandFolders(paths, parser.value(extensionOption), walkReports);
        removeTemporaryFilesOnInterrupt();
        const int status = wrapIntoFolder(inputs, folder, *mode, n, lineBreak, jobs, progress);
        return walkReports.failed ? SomeFailed : status;
    }
    if (paths.size() > 1)
        return usageError(QStringLiteral("more than one PATH needs --output"));
    if (!paths.isEmpty() && paths.first() != QLatin1String("-") && FolderExists(paths.first()))
        return usageError(QStringLiteral("a folder as PATH needs --output"));
    return wrapToStandardOutput(paths.isEmpty() ? QStringLiteral("-") : paths.first(), *mode, n,
                                lineBreak, progress);
}

} // namespace ostravel
