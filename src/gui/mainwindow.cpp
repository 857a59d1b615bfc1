#include "gui/mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

#include "commands/addallcommand.h"
#include "commands/addtextfiles.h"
#include "commands/apptitle.h"
#include "commands/dialogs.h"
#include "commands/filedrop.h"
#include "commands/listremoval.h"
#include "commands/outputfoldercommand.h"
#include "commands/persistence.h"
#include "commands/places.h"
#include "commands/samples.h"
#include "commands/settings.h"
#include "engine/fileerror.h"
#include "gui/filelistview.h"
#include "gui/pointerfeedback.h"
#include "gui/theme.h"
#include "scan/locations.h"
#include "scan/pathtests.h"

namespace ostravel {

namespace {

// Positions and sizes come in twips: 15 to a pixel at 96 dpi.
constexpr int px(int twips)
{
    return twips / 15;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    button->setFont(font);
    button->setMinimumHeight(px(405));
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

// The bar shows the run's text exactly as built: Qt's format would take "%p", "%v" or "%m" in
// a file name for a placeholder, and has no escape.
class LiteralProgressBar : public QProgressBar
{
public:
    using QProgressBar::QProgressBar;

    void setLiteralText(const QString& text)
    {
        m_text = text;
        update();
    }
    QString text() const override { return m_text; }

private:
    QString m_text;
};

MainWindow::MainWindow(Settings& settings, Dialogs& dialogs, const QString& programFolder,
                       QWidget* parent)
    : QWidget(parent), m_settings(settings), m_dialogs(dialogs), m_errorReporter(dialogs),
      m_startWrapping(*this),
      m_programFolder(programFolder.isEmpty() ? ostravel::programFolder() : programFolder)
{
    createControls();
    createLayout();
    connectCommands();
    formLoad();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    setFont(font);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_list = new FileListView(*this, this);
    m_list->setObjectName(QStringLiteral("ListView1"));
    m_list->setToolTip(kListToolTip);
    m_list->setDragCursor(loadDragCursor(m_programFolder));

    m_addFiles =
        makeButton(QStringLiteral("PushButton4"), QStringLiteral("Add Text File(s)"), this);
    m_addFolder = makeButton(QStringLiteral("PushButton1"),
                             QStringLiteral("Add All File(s) In Folder"), this);
    m_clear = makeButton(QStringLiteral("PushButton3"), QStringLiteral("Clear List"), this);
    m_samples = makeButton(QStringLiteral("PushButton5"),
                           QStringLiteral("Load Sample/Example Files"), this);

    m_optionsFrame = new QGroupBox(QStringLiteral("Word Wrap Options"), this);
    m_optionsFrame->setObjectName(QStringLiteral("Frame1"));
    const QString captions[3] = {
        QStringLiteral("Go to new line after n words (words = any chars sep by space)"),
        QStringLiteral("Go to new line after n characters"),
        QStringLiteral("Go to new line after n characters (but do not break words)")};
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(captions[i], m_optionsFrame);
        m_options[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    }
    m_options[0]->setChecked(true); // the design's choice, before the settings speak

    m_folderFrame = new QGroupBox(QStringLiteral("Save Results To This Folder"), this);
    m_folderFrame->setObjectName(QStringLiteral("Frame2"));
    m_folder = new QLineEdit(m_folderFrame);
    m_folder->setObjectName(QStringLiteral("Text1"));
    m_folder->setMinimumHeight(px(345));
    m_browse = makeButton(QStringLiteral("PushButton7"), QStringLiteral("..."), m_folderFrame);
    m_browse->setFixedSize(px(600), px(345));

    m_start = makeButton(QStringLiteral("PushButton2"), QStringLiteral("Start Wrapping"), this);
    m_progress = new LiteralProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setLiteralText(kIdleProgressText);
    m_progress->setMinimumHeight(px(405));

    setTabOrder(m_list, m_options[0]);
    setTabOrder(m_options[0], m_options[1]);
    setTabOrder(m_options[1], m_options[2]);
    setTabOrder(m_options[2], m_addFiles);
    setTabOrder(m_addFiles, m_addFolder);
    setTabOrder(m_addFolder, m_start);
    setTabOrder(m_start, m_clear);
    setTabOrder(m_clear, m_samples);
    setTabOrder(m_samples, m_folder);
    setTabOrder(m_folder, m_browse);
}

// The design's arrangement, top to bottom; the list takes what the window grows by.
void MainWindow::createLayout()
{
    auto* options = new QVBoxLayout(m_optionsFrame);
    options->setContentsMargins(px(240), px(150), px(120), px(120));
    for (QRadioButton* option : m_options)
        options->addWidget(option);

    auto* folder = new QHBoxLayout(m_folderFrame);
    folder->setContentsMargins(px(240), px(150), px(240), px(120));
    folder->addWidget(m_folder, 1);
    folder->addWidget(m_browse);

    auto* buttons = new QGridLayout;
    buttons->setHorizontalSpacing(px(120));
    buttons->setVerticalSpacing(px(105));
    buttons->addWidget(m_addFiles, 0, 0);
    buttons->addWidget(m_addFolder, 0, 1);
    buttons->addWidget(m_clear, 1, 0);
    buttons->addWidget(m_samples, 1, 1);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(px(120), px(120), px(120), px(120));
    window->setSpacing(px(90));
    window->addWidget(m_list, 1);
    window->addLayout(buttons);
    window->addWidget(m_optionsFrame);
    window->addWidget(m_folderFrame);
    window->addWidget(m_start);
    window->addWidget(m_progress);
    resize(px(8040), px(6465));
}

void MainWindow::connectCommands()
{
    connect(m_addFiles, &QPushButton::clicked, this,
            [this] { addTextFiles(m_dialogs, *this, *m_list); });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        chooseOutputFolder(m_dialogs, m_settings, *this,
                           [this](const QString& folder) { setOutputFolderText(folder); });
    });
    connect(m_addFolder, &QPushButton::clicked, this, [this] {
        untilClosed([this] {
            addAllFilesInFolder(
                {m_dialogs, m_settings, *this, *this, *m_list, m_title, [this] { yield(); }});
        });
    });
    connect(m_list, &FileListView::pathsDropped, this, [this](const QStringList& paths) {
        untilClosed([&] { appendDropped(*m_list, paths, *this, [this] { yield(); }); });
    });
    connect(m_clear, &QPushButton::clicked, this, [this] { clearList(*m_list, *this, *this); });
    connect(m_samples, &QPushButton::clicked, this, &MainWindow::loadSamples);
    new PointerFeedback(*this, {m_addFolder, m_start, m_clear, m_addFiles, m_samples, m_browse},
                        {this, m_optionsFrame, m_folderFrame, m_folder}, this);
    connect(m_start, &QPushButton::clicked, this, &MainWindow::startWrapping);
    // clicked comes once the group has settled (the old choice cleared), also for the arrow
    // keys, which click the next option.
    for (QRadioButton* option : m_options)
        connect(option, &QRadioButton::clicked, this, &MainWindow::persistWrapMode);
    connect(m_folder, &QLineEdit::textChanged, this, &MainWindow::persistOutputFolder);
}

// The start-up sequence. Every step is trapped, so the window always opens.
void MainWindow::formLoad()
{
    Procedure run(kFormLoadLocation, *this);
    run.at(102, [&] {
        setWindowTitle(kProductName);
        setWindowIcon(QIcon(QStringLiteral(":/ostravel.svg")));
        m_title = applicationTitle();
    });
    run.at(104, [&] { ApplySkin(*this, findChildren<QWidget*>(), m_programFolder); });
    // The hand pointer image is optional; without it the hover pointer is Qt's own hand.
    const QString handFile = m_programFolder + QLatin1Char('/') + kHandPointerFile;
    if (run.test(106, [&] { return FileExistsByDate(handFile); }))
        run.at(108, [&] { m_handCursor = loadPointerFile(handFile); });
    run.at(110, [&] {
        if (m_settings.value(Settings::Key::Snapshot, QString()).isEmpty())
            saveSamplesSnapshot();
    });
    run.at(126, [&] {
        if (m_settings.value(Settings::Key::Snapshot, QString()).isEmpty())
            saveSamplesSnapshot();
    });
    run.at(128, [&] { m_list->setHeaderLabels({QStringLiteral("Text File(s)")}); });
    run.at(130, [&] { m_list->setColumnWidth(0, px(7000)); });
    run.at(132, [&] { setOption(1, m_settings.option(1)); });
    run.at(134, [&] { setOption(2, m_settings.option(2)); });
    run.at(136, [&] { setOption(3, m_settings.option(3)); });
    run.at(138, [&] {
        const QString desktop = DesktopFolderPath(); // computed first, even when not needed
        setOutputFolderText(m_settings.value(Settings::Key::OutputFolder, desktop));
    });
}

void MainWindow::saveSamplesSnapshot()
{
    SaveSamplesSnapshot(m_settings, m_programFolder, [] { QCoreApplication::processEvents(); });
}

void MainWindow::loadSamples()
{
    Procedure run(kLoadSamplesLocation, *this);
    untilClosed([&] {
        run.at(100, [&] {
            LoadSampleFiles({*m_list, m_settings, m_dialogs, m_title, m_programFolder,
                             [](const QString& folder) {
                                 QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
                             },
                             [this] { yield(); }});
        });
    });
}

// Selecting an option here counts as a click, as it would for the user: the wrap-mode keys
// are written. Clearing one writes nothing. A write that fails is the failure of the command
// that selects (start-up), so it is thrown to that command's trap.
void MainWindow::setOption(int index, bool selected)
{
    QRadioButton* option = m_options[index - 1];
    if (selected) {
        option->setChecked(true);
        m_settings.setOptions(m_options[0]->isChecked(), m_options[1]->isChecked(),
                              m_options[2]->isChecked());
        return;
    }
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

void MainWindow::persistWrapMode()
{
    ostravel::persistWrapMode(m_settings, *this, m_options[0]->isChecked(),
                              m_options[1]->isChecked(), m_options[2]->isChecked());
}

void MainWindow::persistOutputFolder()
{
    ostravel::persistOutputFolder(m_settings, *this, m_folder->text());
}

// A command's change of the output folder box runs the box's change handler, as typing does,
// but a write that fails is the command's failure: it is thrown to the command's trap, which
// reports it with the command's location and statement.
void MainWindow::setOutputFolderText(const QString& text)
{
    if (text == m_folder->text())
        return; // no change, so the handler does not run
    {
        const QSignalBlocker handledHere(m_folder);
        m_folder->setText(text);
    }
    m_settings.setValue(Settings::Key::OutputFolder, text);
}

void MainWindow::startWrapping()
{
    untilClosed([this] { m_startWrapping.run(); });
}

void MainWindow::untilClosed(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Cancelled&) {
        // The window was closed during one of the command's yields; the program is ending.
    }
}

void MainWindow::setPointer(Pointer pointer)
{
    m_pointer = pointer;
    switch (pointer) {
    case Pointer::Default:
        unsetCursor();
        break;
    case Pointer::Arrow:
        setCursor(Qt::ArrowCursor);
        break;
    case Pointer::Hourglass:
        setCursor(Qt::WaitCursor);
        break;
    case Pointer::Custom:
        setCursor(m_handCursor);
        break;
    }
}

QString MainWindow::outputFolderText() const
{
    return m_folder->text();
}

int MainWindow::rowCount() const
{
    return m_list->count();
}

QString MainWindow::rowText(int row) const
{
    return m_list->rowText(row);
}

void MainWindow::showMessage(const QString& text)
{
    m_dialogs.showMessage(m_title, text);
}

QString MainWindow::askText(const QString& prompt)
{
    return m_dialogs.askText(m_title, prompt, QString());
}

void MainWindow::yield()
{
    QCoreApplication::processEvents();
    if (m_closing)
        throw Cancelled();
}

void MainWindow::setBusyPointer(bool busy)
{
    setPointer(busy ? Pointer::Hourglass : Pointer::Default);
}

void MainWindow::setProgressValue(double percent)
{
    m_progress->setValue(qBound(0, qRound(percent), 100));
}

void MainWindow::setProgressText(const QString& text)
{
    m_progress->setLiteralText(text);
}

std::optional<WrapMode> MainWindow::selectedMode() const
{
    if (m_options[0]->isChecked())
        return WrapMode::AfterNWords;
    if (m_options[1]->isChecked())
        return WrapMode::AfterNChars;
    if (m_options[2]->isChecked())
        return WrapMode::AfterNCharsWholeWords;
    return std::nullopt;
}

void MainWindow::reportError(const QString& location, const QString& description, int line)
{
    m_errorReporter.reportError(location, description, line);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing ends the program at once. A command at work stops at its next yield; a file
    // being written is discarded, so the old output stays whole.
    m_closing = true;
    event->accept();
}

} // namespace ostravel
