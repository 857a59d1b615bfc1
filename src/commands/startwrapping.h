#pragma once

#include <optional>

#include <QString>

#include "engine/wrapmode.h"
#include "scan/procedure.h"
#include "scan/yieldthrottle.h"

namespace ostravel {

// What Start Wrapping needs of the window, and nothing more, so that the command runs the
// same against the real window and against a scripted stand-in.
class BatchRunWindow : public ErrorReporter
{
public:
    virtual QString outputFolderText() const = 0;
    virtual int rowCount() const = 0;
    virtual QString rowText(int row) const = 0; // row from 1 to rowCount()
    virtual void showMessage(const QString& text) = 0;
    virtual QString askText(const QString& prompt) = 0; // empty when cancelled
    // Lets the window handle waiting events; throws Cancelled when the window is closing.
    virtual void yield() = 0;
    virtual void setBusyPointer(bool busy) = 0;
    virtual void setProgressValue(double percent) = 0;
    virtual void setProgressText(const QString& text) = 0;
    virtual std::optional<WrapMode> selectedMode() const = 0;
};

inline const QString kWidthPrompt = QStringLiteral("Enter n, where n is a number: ");
inline const QString kFolderMissingMessage =
    QStringLiteral("Folder does not exist. Please select another folder.");
inline const QString kNoFilesMessage = QStringLiteral("No files added.");
inline const QString kNotNumericMessage = QStringLiteral("Must be a numeric entry.");
inline const QString kWidthOutOfRangeMessage = wrapWidthRangeText() + QLatin1Char('.');
inline const QString kIdleProgressText = QStringLiteral("Progress Bar");
inline const QString kDoneMessage = QStringLiteral("Done.");

// The Start Wrapping command: checks the output folder and the list, asks for n, then wraps
// every listed file into the output folder, one at a time, with the progress on the window.
class StartWrapping
{
public:
    explicit StartWrapping(BatchRunWindow& window)
        : m_window(window), m_yieldNowAndThen([this] { m_window.yield(); })
    {}
    StartWrapping(const StartWrapping&) = delete;
    StartWrapping& operator=(const StartWrapping&) = delete;

    // Does nothing when a run is already going on (a click inside one of its yields).
    void run();
    bool isRunning() const { return m_running; }

    // 0 yields at every point the run offers (tests that act inside yields).
    void setYieldInterval(int ms) { m_yieldNowAndThen.setInterval(ms); }

private:
    class ListedFiles;
    std::optional<int> askWidth();
    void wrapRow(Procedure& run, int row, int n, ListedFiles& listed);

    BatchRunWindow& m_window;
    bool m_running = false;
    YieldThrottle m_yieldNowAndThen;
};

} // namespace ostravel
