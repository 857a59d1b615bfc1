#include "commands/startwrapping.h"

#include "commands/offthreadwrap.h"
#include "commands/widthentry.h"
#include "engine/fileerror.h"
#include "engine/inputfile.h"
#include "engine/runfiles.h"
#include "scan/locations.h"
#include "scan/paths.h"
#include "scan/pathtests.h"

namespace ostravel {

namespace {

// The line of the statement that wraps with each mode, for failures outside reading and
// writing.
int wrapLine(WrapMode mode)
{
    switch (mode) {
    case WrapMode::AfterNWords:
        return 152;
    case WrapMode::AfterNChars:
        return 198;
    case WrapMode::AfterNCharsWholeWords:
        return 232;
    }
    return 150;
}

class RunningFlag
{
public:
    explicit RunningFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

// The files a run must not write over (RunFiles): every file listed while it goes on. During a
// run rows are only appended or moved (removal waits for its end), so the rows not yet taken
// are those past the count taken so far; a row changed in place is taken when its turn comes
// (RunFiles::beginWrite()).
class StartWrapping::ListedFiles
{
public:
    explicit ListedFiles(const BatchRunWindow& window) : m_window(window) {}

    RunFiles& upToDate()
    {
        for (const int count = m_window.rowCount(); m_taken < count;)
            m_files.addInput(m_window.rowText(++m_taken));
        return m_files;
    }

private:
    const BatchRunWindow& m_window;
    RunFiles m_files;
    int m_taken = 0;
};

void StartWrapping::run()
{
    if (m_running)
        return;
    RunningFlag running(m_running);
    Procedure run(kStartWrappingLocation, m_window);

    if (run.endsIf(102, [&] { return !FolderExists(m_window.outputFolderText()); })) {
        run.at(296, [&] { m_window.showMessage(kFolderMissingMessage); });
        return;
    }
    if (run.endsIf(104, [&] { return m_window.rowCount() == 0; })) {
        run.at(294, [&] { m_window.showMessage(kNoFilesMessage); });
        return;
    }
    const std::optional<int> n = askWidth();
    if (!n)
        return;

    int rows = 0;
    run.at(116, [&] { rows = m_window.rowCount(); });
    m_yieldNowAndThen.yieldAtNextCall();
    ListedFiles listed(m_window);
    for (int row = 1; row <= rows; ++row)
        wrapRow(run, row, *n, listed);

    run.at(286, [&] { m_window.setBusyPointer(false); });
    run.at(288, [&] { m_window.setProgressValue(0); });
    run.at(290, [&] { m_window.setProgressText(kIdleProgressText); });
    run.at(292, [&] { m_window.showMessage(kDoneMessage); });
}

// Asks until the entry is a usable n; nothing when it is empty (or the box was cancelled).
std::optional<int> StartWrapping::askWidth()
{
    for (;;) {
        const WidthEntry entry = parseWidthEntry(m_window.askText(kWidthPrompt));
        switch (entry.kind) {
        case WidthEntry::Empty:
            return std::nullopt;
        case WidthEntry::Valid:
            return entry.n;
        case WidthEntry::NotNumeric:
            m_window.showMessage(kNotNumericMessage);
            break;
        case WidthEntry::OutOfRange:
            m_window.showMessage(kWidthOutOfRangeMessage);
            break;
        }
    }
}

void StartWrapping::wrapRow(Procedure& run, int row, int n, ListedFiles& listed)
{
    run.at(118, [&] { m_yieldNowAndThen(); });
    run.at(120, [&] { m_window.setBusyPointer(true); });
    // Rows may have been removed during the yield; those no longer there are skipped.
    const int rowsNow = m_window.rowCount();
    if (row > rowsNow)
        return;
    run.at(122, [&] { m_window.setProgressValue(double(row) / double(rowsNow) * 100.0); });
    QString input;
    run.at(124, [&] { input = m_window.rowText(row); });
    run.at(126, [&] {
        m_window.setProgressText(QStringLiteral("Processing: ") + FileNameOfPath(input));
    });
    run.at(128, [&] { m_yieldNowAndThen(); });

    const std::optional<QString> outputName = outputFileName(FileNameOfPath(input));
    if (!outputName) {
        run.fail(142, QStringLiteral("The file name of \"%1\" has no \".\", so it has no output "
                                     "name; it was skipped.")
                          .arg(input));
        return;
    }
    QString output;
    run.at(146, [&] { output = m_window.outputFolderText() + QLatin1Char('/') + *outputName; });

    std::optional<WrapMode> mode;
    run.at(150, [&] { mode = m_window.selectedMode(); });
    if (!mode) {
        // The input is read before the mode is chosen, so one that cannot be read is reported
        // even when nothing is written; opening it is all that reading would tell.
        run.at(148, [&] { InputFile readable(input); });
        return;
    }
    RunFiles& files = listed.upToDate();
    if (const std::optional<RunFiles::Clash> clash = files.beginWrite(input, output)) {
        run.fail(282, QStringLiteral("%1 was not written: %2.").arg(output, clashReason(*clash)));
        return;
    }
    // A file that cannot be read or written is reported at the statement that reads or
    // writes it; any other failure at the statement that wraps with the mode.
    run.at(wrapLine(*mode), [&] {
        try {
            wrapFileOffThread(
                input, output, *mode, n, [&] { m_yieldNowAndThen(); },
                [&](double percent) { m_window.setProgressValue(percent); });
            files.endWrite(output);
        } catch (const FileError& error) {
            run.fail(error.path() == input ? 148 : 282, QString::fromUtf8(error.what()));
        }
    });
}

} // namespace ostravel
