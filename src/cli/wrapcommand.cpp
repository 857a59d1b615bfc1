#include "cli/wrapcommand.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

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

constexpr size_t kStreamBuffer = size_t(1) << 20;

const char kUsage[] = "Usage: ostravel-wrap --mode MODE -n N [--line-end crlf|lf] [--output DIR] "
                      "[--quiet] [PATH...]\n"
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
        throw FileError(QStringLiteral("standard output"), qt_error_string(errno));
}

size_t readStandardInput(char* buffer, size_t capacity)
{
    const ssize_t got = readRetrying(STDIN_FILENO, buffer, capacity);
    if (got < 0)
        throw FileError(QStringLiteral("standard input"), qt_error_string(errno));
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
        reportFailure(path, error.path() == path
                                ? error.reason()
                                : quotedName(error.path()) + QStringLiteral(": ") + error.reason());
        return SomeFailed;
    }
    return AllWritten;
}

// Every input into the folder. No output replaces an input of the run or an output the run
// wrote from another input (RunFiles); every input is known before the first is read.
int wrapIntoFolder(const QStringList& paths, const QString& folder, WrapMode mode, int n,
                   LineBreak lineBreak, ProgressLine& progress)
{
    RunFiles files;
    for (const QString& path : paths)
        files.addInput(path);
    const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    int status = AllWritten;
    const int count = int(paths.size());
    for (int i = 0; i < count; ++i) {
        const QString& path = paths.at(i);
        const QString name = FileNameOfPath(path);
        const std::optional<QString> outputName = outputFileName(name);
        if (!outputName) {
            progress.clear();
            reportFailure(path, QStringLiteral("the file name has no \".\", so it has no output "
                                               "name"));
            status = SomeFailed;
            continue;
        }
        const QString output = prefix + *outputName;
        if (const std::optional<RunFiles::Clash> clash = files.beginWrite(path, output)) {
            progress.clear();
            reportFailure(path, QStringLiteral("cannot write %1: %2")
                                    .arg(quotedName(output), clashReason(*clash, quotedName)));
            status = SomeFailed;
            continue;
        }
        try {
            wrapFile(
                path, output, mode, n,
                [&](double percent) { progress.show(i + 1, count, name, percent); }, lineBreak);
            files.endWrite(output);
        } catch (const FileError& error) {
            progress.clear();
            reportFailure(path, error.path() == path
                                    ? error.reason()
                                    : QStringLiteral("cannot write %1: %2")
                                          .arg(quotedName(error.path()), error.reason()));
            status = SomeFailed;
        }
    }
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
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
                                         QStringLiteral("Show no progress line."));
    const QCommandLineOption extensionOption(
        QStringLiteral("ext"),
        QStringLiteral("Take only files ending in .EXT from folders given as PATH (case does "
                       "not matter; a leading \".\" may be typed or not; * for all files, the "
                       "default)."),
        QStringLiteral("EXT"), QStringLiteral("*"));
    parser.addOptions(
        {modeOption, widthOption, lineEndOption, outputOption, quietOption, extensionOption});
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
            return streamFailure(QStringLiteral("standard output"));
        return AllWritten;
    }
    if (parser.isSet(versionOption)) {
        if (!printTo(STDOUT_FILENO,
                     QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                   QCoreApplication::applicationVersion())))
            return streamFailure(QStringLiteral("standard output"));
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
        const int status = wrapIntoFolder(inputs, folder, *mode, n, lineBreak, progress);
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
