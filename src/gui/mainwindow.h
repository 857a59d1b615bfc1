#pragma once

#include <functional>
#include <memory>

#include <QCursor>
#include <QWidget>

#include "commands/errorreport.h"
#include "commands/startwrapping.h"
#include "commands/windowpointer.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ostravel {

class Dialogs;
class FileListView;
class LiteralProgressBar;
class Settings;

// The program's one window, Form1. It owns the controls and forwards each command to the
// unit that carries it out; the settings and the dialogs come from outside, so tests give
// it a store of their own and answer its boxes.
class MainWindow : public QWidget, public WindowPointer, public BatchRunWindow
{
    Q_OBJECT

public:
    // programFolder is where the samples, the skin and the pointer images are looked for:
    // the program's own folder unless a test gives another.
    MainWindow(Settings& settings, Dialogs& dialogs, const QString& programFolder = {},
               QWidget* parent = nullptr);
    ~MainWindow() override;

    FileListView* fileList() const { return m_list; }
    const QString& applicationTitleText() const { return m_title; }

    // WindowPointer
    Pointer pointer() const override { return m_pointer; }
    void setPointer(Pointer pointer) override;

    // BatchRunWindow
    QString outputFolderText() const override;
    int rowCount() const override;
    QString rowText(int row) const override;
    void showMessage(const QString& text) override;
    QString askText(const QString& prompt) override;
    void yield() override;
    void setBusyPointer(bool busy) override;
    void setProgressValue(double percent) override;
    void setProgressText(const QString& text) override;
    std::optional<WrapMode> selectedMode() const override;
    void reportError(const QString& location, const QString& description, int line) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createLayout();
    void connectCommands();
    void formLoad();

    void saveSamplesSnapshot();
    void loadSamples();
    void setOption(int index, bool selected);
    void persistWrapMode();
    void persistOutputFolder();
    void setOutputFolderText(const QString& text);
    void startWrapping();
    // Runs a command that yields, ending it quietly when the window closes meanwhile.
    void untilClosed(const std::function<void()>& command);

    Settings& m_settings;
    Dialogs& m_dialogs;
    DialogErrorReporter m_errorReporter;
    StartWrapping m_startWrapping;
    QString m_programFolder;
    QString m_title;
    Pointer m_pointer = Pointer::Default;
    bool m_closing = false;
    QCursor m_handCursor{Qt::PointingHandCursor};

    FileListView* m_list = nullptr;
    QPushButton* m_addFiles = nullptr;  // PushButton4
    QPushButton* m_addFolder = nullptr; // PushButton1
    QPushButton* m_clear = nullptr;     // PushButton3
    QPushButton* m_samples = nullptr;   // PushButton5
    QGroupBox* m_optionsFrame = nullptr;
    QRadioButton* m_options[3] = {};
    QGroupBox* m_folderFrame = nullptr;
    QLineEdit* m_folder = nullptr;            // Text1
    QPushButton* m_browse = nullptr;          // PushButton7
    QPushButton* m_start = nullptr;           // PushButton2
    LiteralProgressBar* m_progress = nullptr; // ProgressBar1
};

inline const QString kHandPointerFile = QStringLiteral("HAND-M.CUR");
inline const QString kListToolTip =
    QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line to "
                   "right and out of window to reveal full names.");

} // namespace ostravel
