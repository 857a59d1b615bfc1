/*
 * Qt Test suite that drives MainWindow against a Settings store kept in a fresh temporary folder
 * and a ScriptedDialogs double, which logs every dialog the window asks for and answers from
 * queued textAnswers and folderAnswers. init runs before each test, so each test starts with a new
 * folder, a new ini file and an empty dialog script. A test builds a window, works its child
 * widgets by object name, then checks the widgets, the stored keys, the files written and the
 * dialog log. Two tests swap in real QtDialogs with non-native Qt dialogs, answered by a polling
 * timer from inside the dialog's own event loop.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "commands/settings.h"
#include "gui/filelistview.h"
#include "gui/mainwindow.h"
#include "gui/qtdialogs.h"
#include "scripteddialogs.h"
#include "testutil.h"

using namespace ostravel;
using Key = Settings::Key;
using testutil::readBytes;
using testutil::writeBytes;

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // QTRY_VERIFY keeps processing events while it retries, so widgets queued for deleteLater get
    // the chance to go before the check fails.
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void controlsAndTexts();
    void firstStartWritesTheKeys();
    void storedModeIsRestored_data();
    void storedModeIsRestored();
    void emptyStoredFolderStaysEmpty();
    void optionThatIsNoBooleanIsReportedAndStartUpGoesOn();
    void typingAndClickingWriteTheKeys();
    void clearListIsGuardedByTheHourglass();
    void runThroughTheWindow();
    void closingDuringARunKeepsTheOldOutput();
    void closingDuringAddAllStopsIt();
    void outputFolderButtonFillsTheBoxAndTheKey();
    void realOpenFileDialogThroughTheButton();
    void enterAndSpacePressTheFocusedButton_data();
    void enterAndSpacePressTheFocusedButton();
    void columnFillsTheListWhenTheWindowGrows();
    void progressTextShowsExactlyAsBuilt_data();
    void progressTextShowsExactlyAsBuilt();
    void failedWriteAtStartUpIsStartUpsFailure();
    void failedWriteInTheBrowseCommandIsItsFailure_data();
    void failedWriteInTheBrowseCommandIsItsFailure();
    void realFolderDialogThroughTheButton();

private:
    // Looks a widget up by its object name; qFatal stops the whole run on a missing name, so a
    // renamed control fails loudly instead of crashing later on a null pointer.
    template <class T> static T* child(const MainWindow& window, const char* name)
    {
        T* widget = window.findChild<T*>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QString path(const QString& name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    ScriptedDialogs m_dialogs;
};

// The temporary folder is made before the Settings object because the ini file lives inside it;
// replacing m_dir removes the previous test's folder.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<Settings>(path("Tervolin.ini"));
    // Resetting the double clears both the log of shown dialogs and any answers a previous test
    // left queued.
    m_dialogs = ScriptedDialogs();
}

void TestMainWindow::controlsAndTexts()
{
    MainWindow window(*m_settings, m_dialogs);
    QCOMPARE(window.windowTitle(), QStringLiteral("Ostravel"));
    QCOMPARE(window.applicationTitleText(), QStringLiteral("Ostravel"));
    // The window is expected to open at this exact size, not at a size picked by the layout.
    QCOMPARE(window.size(), QSize(536, 431));
    const QList<QPair<const char*, const char*>> buttons{
        {"PushButton4", "Add Text File(s)"},
        {"PushButton1", "Add All File(s) In Folder"},
        {"PushButton3", "Clear List"},
        {"PushButton5", "Load Sample/Example Files"},
        {"PushButton7", "..."},
        {"PushButton2", "Start Wrapping"}};
    // Each name/caption pair is checked in turn, so a wrong caption reports the button it belongs
    // to.
    for (const auto& [name, caption] : buttons)
        QCOMPARE(child<QPushButton>(window, name)->text(), QString::fromUtf8(caption));
    QCOMPARE(child<QRadioButton>(window, "Option3")->text(),
             QStringLiteral("Go to new line after n characters (but do not break words)"));
    QCOMPARE(child<QProgressBar>(window, "ProgressBar1")->text(), QStringLiteral("Progress Bar"));
    QVERIFY(!window.windowIcon().pixmap(32).isNull());
    QCOMPARE(window.fileList()->headerItem()->text(0), QStringLiteral("Text File(s)"));
    QCOMPARE(window.fileList()->columnCount(), 1);
    QCOMPARE(window.fileList()->toolTip(), kListToolTip);
    QCOMPARE(window.fileList()->count(), 0);
    // A window built from default keys shows no dialog at all.
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestMainWindow::firstStartWritesTheKeys()
{
    MainWindow window(*m_settings, m_dialogs);
    // With no stored folder, the desktop is the default; the test needs it to be known on the
    // machine.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QVERIFY(!desktop.isEmpty());
    QVERIFY(child<QRadioButton>(window, "Option1")->isChecked());
    // A trailing "/" is added to the default folder, both in the box and in the stored key.
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(), desktop + "/");
    QCOMPARE(m_settings->value(Key::OutputFolder), desktop + "/");
    // Booleans are stored as the text "True" or "False", and a first start writes all three option
    // keys.
    QCOMPARE(m_settings->value(Key::Option1), QStringLiteral("True"));
    QCOMPARE(m_settings->value(Key::Option2), QStringLiteral("False"));
    QCOMPARE(m_settings->value(Key::Option3), QStringLiteral("False"));
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestMainWindow::storedModeIsRestored_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("selected"); // 0: none
    QTest::newRow("Option3") << QStringList{"False", "False", "True"} << 3;
    QTest::newRow("Option2") << QStringList{"False", "True", "False"} << 2;
    // Numeric values are accepted too: "-1" counts as true and "0" as false, so Option3 ends up
    // selected.
    QTest::newRow("numbers") << QStringList{"0", "0", "-1"} << 3;
    // When no key is true, no button is checked and selectedMode() is empty.
    QTest::newRow("none") << QStringList{"False", "False", "False"} << 0;
}

void TestMainWindow::storedModeIsRestored()
{
    QFETCH(QStringList, stored);
    QFETCH(int, selected);
    m_settings->setValue(Key::Option1, stored[0]);
    m_settings->setValue(Key::Option2, stored[1]);
    m_settings->setValue(Key::Option3, stored[2]);
    MainWindow window(*m_settings, m_dialogs);
    for (int i = 1; i <= 3; ++i) {
        const QByteArray name = "Option" + QByteArray::number(i);
        // For the "none" row, selected is 0, so every button must be unchecked.
        QCOMPARE(child<QRadioButton>(window, name.constData())->isChecked(), i == selected);
    }
    QCOMPARE(window.selectedMode().has_value(), selected != 0);
    // The keys agree with the window.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(m_settings->option(i), i == selected);
}

void TestMainWindow::emptyStoredFolderStaysEmpty()
{
    // An empty stored folder is a present key with an empty value, so the desktop default must not
    // replace it.
    m_settings->setValue(Key::OutputFolder, QString());
    MainWindow window(*m_settings, m_dialogs);
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(), QString());
    // The "unused" default would only come back if the key had gone missing; getting an empty
    // string proves it is still stored empty.
    QCOMPARE(m_settings->value(Key::OutputFolder, "unused"), QString());
}

void TestMainWindow::optionThatIsNoBooleanIsReportedAndStartUpGoesOn()
{
    // Option1 is read first and is "False", so no click writes the keys before "maybe" is read.
    m_settings->setValue(Key::Option1, "False");
    // A value that is not a boolean raises exactly one warning, and the start-up still reads
    // Option3 and the folder after it.
    m_settings->setValue(Key::Option2, "maybe");
    m_settings->setValue(Key::Option3, "True");
    m_settings->setValue(Key::OutputFolder, "/srv/out/");
    MainWindow window(*m_settings, m_dialogs);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.shown[0].kind, QStringLiteral("warning"));
    QCOMPARE(m_dialogs.shown[0].title, QStringLiteral("Application Error"));
    QVERIFY(m_dialogs.shown[0].text.contains("maybe"));
    // The report carries the location text the start-up uses, with CR-LF before it and two CRs
    // after it.
    QVERIFY(m_dialogs.shown[0].text.contains(
        "\r\nin Ostravel2021/08/31.Form1.Form_Load at line 134\r\r"));
    QVERIFY(child<QRadioButton>(window, "Option3")->isChecked());
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(), QStringLiteral("/srv/out/"));
}

void TestMainWindow::typingAndClickingWriteTheKeys()
{
    m_settings->setValue(Key::OutputFolder, QString());
    MainWindow window(*m_settings, m_dialogs);
    window.show();
    // Key and mouse events only reach the widgets once the window is actually on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* text = child<QLineEdit>(window, "Text1");
    // Every keystroke writes the key, not just the end of editing: "/o" is stored right away, and
    // Backspace brings it back to "/".
    QTest::keyClicks(text, "/o");
    QCOMPARE(m_settings->value(Key::OutputFolder), QStringLiteral("/o"));
    QTest::keyClick(text, Qt::Key_Backspace);
    QCOMPARE(m_settings->value(Key::OutputFolder), QStringLiteral("/"));

    // Clicked on the round indicator: the button is wider than its caption.
    const QPoint indicator(8, child<QRadioButton>(window, "Option2")->height() / 2);
    // Clicking at x = 8 hits the round indicator itself, which a click at the widget's centre
    // could miss.
    QTest::mouseClick(child<QRadioButton>(window, "Option2"), Qt::LeftButton, {}, indicator);
    // Choosing one button writes all three keys, so the previous choice is stored as "False".
    QCOMPARE(m_settings->value(Key::Option1), QStringLiteral("False"));
    QCOMPARE(m_settings->value(Key::Option2), QStringLiteral("True"));
    QCOMPARE(m_settings->value(Key::Option3), QStringLiteral("False"));
    QTest::mouseClick(child<QRadioButton>(window, "Option3"), Qt::LeftButton, {}, indicator);
    QCOMPARE(m_settings->value(Key::Option2), QStringLiteral("False"));
    QCOMPARE(m_settings->value(Key::Option3), QStringLiteral("True"));
    // The arrow keys move the choice like a click.
    child<QRadioButton>(window, "Option3")->setFocus();
    // In an exclusive group, Up moves the choice to the previous button and writes the keys just
    // as a click does.
    QTest::keyClick(child<QRadioButton>(window, "Option3"), Qt::Key_Up);
    QVERIFY(child<QRadioButton>(window, "Option2")->isChecked());
    QCOMPARE(m_settings->value(Key::Option2), QStringLiteral("True"));
    QCOMPARE(m_settings->value(Key::Option3), QStringLiteral("False"));
}

void TestMainWindow::clearListIsGuardedByTheHourglass()
{
    MainWindow window(*m_settings, m_dialogs);
    window.fileList()->append("/a.txt");
    window.fileList()->append("/b.txt");
    // While the hourglass pointer is set, Clear List does nothing and both rows stay; with the
    // default pointer back, the same click empties the list.
    window.setPointer(Pointer::Hourglass);
    child<QPushButton>(window, "PushButton3")->click();
    QCOMPARE(window.fileList()->count(), 2);
    window.setPointer(Pointer::Default);
    child<QPushButton>(window, "PushButton3")->click();
    QCOMPARE(window.fileList()->count(), 0);
}

void TestMainWindow::runThroughTheWindow()
{
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    QVERIFY(writeBytes(path("one.md"), "The quick brown fox jumps\r\nover the lazy dog"));
    // A name holding "%" is processed and written under the same name.
    QVERIFY(writeBytes(path("50% done.txt"), "a verylongword b"));
    MainWindow window(*m_settings, m_dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.fileList()->append(path("one.md"));
    window.fileList()->append(path("50% done.txt"));
    child<QRadioButton>(window, "Option3")->click();
    child<QLineEdit>(window, "Text1")->setText(path("out"));
    // The queued "15" answers the prompt for n that Start Wrapping opens.
    m_dialogs.textAnswers << "15";

    child<QPushButton>(window, "PushButton2")->click();

    // With n = 15, "The quick brown" fills 15 characters and its space stays on the line; "fox"
    // goes to the next line; each source line ends in CR-LF, and the .md input is written as .txt.
    QCOMPARE(readBytes(path("out/one.txt")),
             QByteArray("The quick brown \r\nfox jumps\r\nover the lazy \r\ndog\r\n"));
    // "a verylongword " is exactly 15 characters, so "b" moves to its own line.
    QCOMPARE(readBytes(path("out/50% done.txt")), QByteArray("a verylongword \r\nb\r\n"));
    QCOMPARE(m_dialogs.shown.size(), 2);
    QCOMPARE(m_dialogs.shown[0].kind, QStringLiteral("text"));
    QCOMPARE(m_dialogs.shown[0].title, QStringLiteral("Ostravel"));
    QCOMPARE(m_dialogs.shown[0].text, QStringLiteral("Enter n, where n is a number: "));
    QCOMPARE(m_dialogs.shown[0].initial, QString());
    QCOMPARE(m_dialogs.shown[1].kind, QStringLiteral("message"));
    QCOMPARE(m_dialogs.shown[1].title, QStringLiteral("Ostravel"));
    QCOMPARE(m_dialogs.shown[1].text, QStringLiteral("Done."));
    auto* progress = child<QProgressBar>(window, "ProgressBar1");
    // After the run, the progress bar is back to 0 with its idle caption, and the pointer is the
    // default one again.
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->text(), QStringLiteral("Progress Bar"));
    QCOMPARE(window.pointer(), Pointer::Default);
}

void TestMainWindow::closingDuringARunKeepsTheOldOutput()
{
    QVERIFY(QDir(m_dir->path()).mkdir("out"));
    // 4 << 20 copies of the 5-byte "word " make 20,971,520 bytes, enough that the run yields to
    // the event loop before it ends.
    QVERIFY(writeBytes(path("big.md"), QByteArray("word ").repeated(4 << 20)));
    QVERIFY(writeBytes(path("out/big.txt"), "old"));
    MainWindow window(*m_settings, m_dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.fileList()->append(path("big.md"));
    child<QLineEdit>(window, "Text1")->setText(path("out"));
    m_dialogs.textAnswers << "3";
    // The close arrives in the run's first yield, as a click on the window's close button
    // would.
    QTimer::singleShot(0, &window, &QWidget::close);
    child<QPushButton>(window, "PushButton2")->click();

    QVERIFY(!window.isVisible());
    QCOMPARE(readBytes(path("out/big.txt")), QByteArray("old"));
    // Listing hidden files as well shows that no partial or temporary output was left next to the
    // old file.
    QCOMPARE(QDir(path("out")).entryList(QDir::Files | QDir::Hidden), QStringList{"big.txt"});
    QVERIFY(m_dialogs.texts("message").isEmpty()); // no "Done." after the close
}

void TestMainWindow::closingDuringAddAllStopsIt()
{
    QVERIFY(QDir(m_dir->path()).mkpath("tree/a/b"));
    QVERIFY(writeBytes(path("tree/a/b/x.txt"), "x"));
    MainWindow window(*m_settings, m_dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // One answer for the text prompt, then the folder to walk; the close stops the walk before
    // x.txt is added.
    m_dialogs.textAnswers << "*";
    m_dialogs.folderAnswers << path("tree");
    QTimer::singleShot(0, &window, &QWidget::close); // arrives in the walk's first yield
    child<QPushButton>(window, "PushButton1")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.fileList()->count(), 0);
    // Stopping for a close is not reported as an error.
    QVERIFY(m_dialogs.texts("warning").isEmpty());
}

void TestMainWindow::enterAndSpacePressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestMainWindow::enterAndSpacePressTheFocusedButton()
{
    QFETCH(int, key);
    MainWindow window(*m_settings, m_dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.fileList()->append("/a.txt");
    auto* clear = child<QPushButton>(window, "PushButton3");
    clear->setFocus();
    // The data row stores the key as int; it is cast back to Qt::Key here.
    QTest::keyClick(clear, Qt::Key(key));
    QCOMPARE(window.fileList()->count(), 0);
    // The same for a button in a frame: "..." asks for a folder.
    auto* browse = child<QPushButton>(window, "PushButton7");
    browse->setFocus();
    QTest::keyClick(browse, Qt::Key(key));
    // The folder request is logged once, whichever of the three keys pressed the button.
    QCOMPARE(m_dialogs.texts("folder").size(), 1);
}

void TestMainWindow::columnFillsTheListWhenTheWindowGrows()
{
    MainWindow window(*m_settings, m_dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    FileListView* list = window.fileList();
    // QTRY_COMPARE is needed because the column is resized in events that come after the window is
    // shown.
    QTRY_COMPARE(list->columnWidth(0), list->viewport()->width());
    window.resize(1000, 800);
    // Wait until the viewport has really grown before checking that the column followed it.
    QTRY_VERIFY(list->viewport()->width() > 900);
    QTRY_COMPARE(list->columnWidth(0), list->viewport()->width());
}

void TestMainWindow::progressTextShowsExactlyAsBuilt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("percent sign") << "Processing: 50% done.txt";
    // QProgressBar's format normally replaces %p, %v, %m and %%; these rows check that the text
    // shows exactly as given instead.
    QTest::newRow("placeholders") << "Processing: a%pb%v%m.txt";
    QTest::newRow("doubled") << "Processing: 100%%.txt";
}

void TestMainWindow::progressTextShowsExactlyAsBuilt()
{
    QFETCH(QString, text);
    MainWindow window(*m_settings, m_dialogs);
    auto* progress = child<QProgressBar>(window, "ProgressBar1");
    // The fractional value 37.4 ends up as the whole number 37 on the bar.
    window.setProgressValue(37.4);
    window.setProgressText(text);
    QCOMPARE(progress->value(), 37);
    QCOMPARE(progress->text(), text);
    window.setProgressText("Progress Bar");
    QCOMPARE(progress->text(), QStringLiteral("Progress Bar"));
}

void TestMainWindow::failedWriteAtStartUpIsStartUpsFailure()
{
    // A folder where the store's file should be: no write can be saved, whoever runs the test.
    m_settings.reset();
    // A folder named like the ini file means none of the store's writes can be saved.
    QVERIFY(QDir(m_dir->path()).mkdir("Tervolin.ini"));
    m_settings = std::make_unique<Settings>(path("Tervolin.ini"));
    MainWindow window(*m_settings, m_dialogs, path("program"));
    // Recording the samples, selecting Option1 (its default) and filling Text1 write; each
    // fails as a step of the start-up, at the statement that records, selects or fills.
    const QStringList reports = m_dialogs.texts("warning");
    // Four failed writes, each reported once and in start-up order, at the positions listed in
    // lines.
    QCOMPARE(reports.size(), 4);
    const int lines[] = {110, 126, 132, 138};
    for (int i = 0; i < 4; ++i) {
        const QString where =
            QStringLiteral("\r\nin Ostravel2021/08/31.Form1.Form_Load at line %1\r\r")
                .arg(lines[i]);
        QVERIFY2(reports[i].contains(where), qPrintable(reports[i]));
    }
    // The window shows what the steps set all the same.
    QVERIFY(child<QRadioButton>(window, "Option1")->isChecked());
    // A failed write does not undo what the window shows: Option1 stays checked and the desktop
    // default stays in the box.
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(),
             QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/");
    // Outside any command, a click that cannot write is still reported as the click's.
    m_dialogs.shown.clear();
    child<QRadioButton>(window, "Option2")->click();
    QCOMPARE(m_dialogs.shown.size(), 1);
    // After start-up, the failed write is reported under the click's own location, not the
    // start-up's.
    QVERIFY(m_dialogs.shown[0].text.contains(
        "\r\nin Ostravel2021/08/31.Form1.Option_Click at line 100\r\r"));
}

void TestMainWindow::failedWriteInTheBrowseCommandIsItsFailure_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("line");
    // A chosen folder gets a "/" added before it is stored, while the root "/" is stored as it is;
    // each case reports from a different position.
    QTest::newRow("a folder: the \"/\" added") << "folder" << 106;
    QTest::newRow("the root, as it is") << "/" << 108;
}

void TestMainWindow::failedWriteInTheBrowseCommandIsItsFailure()
{
    QFETCH(QString, chosen);
    QFETCH(int, line);
    // The root stays as "/"; any other name is taken inside the temporary folder.
    const QString folder = chosen == "/" ? chosen : path(chosen);
    MainWindow window(*m_settings, m_dialogs);
    QVERIFY(m_dialogs.shown.isEmpty());
    // From now on the store cannot be written.
    QVERIFY(QFile::remove(path("Tervolin.ini")));
    QVERIFY(QDir(m_dir->path()).mkdir("Tervolin.ini"));
    m_dialogs.folderAnswers << folder;
    child<QPushButton>(window, "PushButton7")->click();
    const QStringList reports = m_dialogs.texts("warning");
    QCOMPARE(reports.size(), 2); // "LastFolderDot", then "Output Folder"
    QVERIFY2(
        reports[0].contains("\r\nin Ostravel2021/08/31.Form1.PushButton7_Click at line 104\r\r"),
        qPrintable(reports[0]));
    QVERIFY2(reports[1].contains(
                 QStringLiteral("\r\nin Ostravel2021/08/31.Form1.PushButton7_Click at line %1\r\r")
                     .arg(line)),
             qPrintable(reports[1]));
    // The box still shows the chosen folder even though the key could not be saved.
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(), chosen == "/" ? chosen : folder + "/");
}

void TestMainWindow::outputFolderButtonFillsTheBoxAndTheKey()
{
    MainWindow window(*m_settings, m_dialogs);
    // path("") answers with the temporary folder; the box and OutputFolder end in a single "/",
    // while LastFolderDot keeps the folder without it.
    m_dialogs.folderAnswers << path("");
    child<QPushButton>(window, "PushButton7")->click();
    const QString folder = m_dir->path();
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(), folder + "/");
    QCOMPARE(m_settings->value(Key::OutputFolder), folder + "/");
    QCOMPARE(m_settings->value(Key::LastFolderDot), folder);
}

namespace {

// Answers the next Qt file dialog the code under test opens, from inside its event loop.
void whenFileDialogOpens(const std::function<void(QFileDialog*)>& answer)
{
    // The modal dialog blocks the test inside the click, so a parentless timer checks every 10 ms
    // from within the dialog's event loop and frees itself once it has answered.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // activeModalWidget() is a QFileDialog only once the dialog's own loop is running.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the answer runs, so a callback that waits on events
            // cannot be started a second time.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

} // namespace

void TestMainWindow::realOpenFileDialogThroughTheButton()
{
    // Only the non-native Qt dialog has the child widgets, such as fileTypeCombo and fileNameEdit,
    // that the answer looks up.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(writeBytes(path("a.txt"), "a"));
    QVERIFY(writeBytes(path("b.txt"), "b"));
    QVERIFY(writeBytes(path("README"), "r"));
    QtDialogs dialogs(nullptr);
    MainWindow window(*m_settings, dialogs);
    dialogs.setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString title;
    QStringList filters;
    bool listed = false, allShown = false;
    whenFileDialogOpens([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        // The filters' captions as the user sees them.
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) {
            for (int i = 0; i < types->count(); ++i)
                filters << types->itemText(i);
        }
        dialog->setDirectory(m_dir->path());
        // The dialog lists folders in the background; select once the files are shown.
        auto* model = dialog->findChild<QFileSystemModel*>();
        const auto shown = [&] {
            QStringList names;
            const QModelIndex folder = model->index(m_dir->path());
            for (int row = 0; row < model->rowCount(folder); ++row)
                names << model->index(row, 0, folder).data().toString();
            return names;
        };
        // qWaitFor keeps processing events until the check holds or its timeout runs out; listed
        // records which happened.
        listed = QTest::qWaitFor([&] { return model && shown().size() >= 2; });
        // Under "All Files (*.*)" every file shows, a name without a dot too.
        dialog->selectNameFilter(dialog->nameFilters().value(1));
        allShown = QTest::qWaitFor([&] { return shown().contains("README"); });
        dialog->selectNameFilter(dialog->nameFilters().value(0));
        // Typed into the name box, as a user picking two files would see them there.
        if (auto* names = dialog->findChild<QLineEdit*>("fileNameEdit"))
            names->setText("\"a.txt\" \"b.txt\"");
        static_cast<QDialog*>(dialog)->done(
            QDialog::Accepted); // as OK does, without waiting on the listing
    });
    child<QPushButton>(window, "PushButton4")->click();
    QVERIFY(listed);
    QVERIFY(allShown);
    QCOMPARE(title, QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files"));
    QCOMPARE(filters, (QStringList{"Text Files(*.txt)", "All Files (*.*)"}));
    QCOMPARE(window.fileList()->count(), 2);
    // Rows are counted from 1, and the selected files are added in the order they were given.
    QCOMPARE(window.fileList()->rowText(1), path("a.txt"));
    QCOMPARE(window.fileList()->rowText(2), path("b.txt"));
}

void TestMainWindow::realFolderDialogThroughTheButton()
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(QDir(m_dir->path()).mkdir("start"));
    QVERIFY(QDir(m_dir->path()).mkdir("chosen"));
    // LastFolderDot is where the folder dialog opens, which openedAt shows.
    m_settings->setValue(Key::LastFolderDot, path("start"));
    QtDialogs dialogs(nullptr);
    MainWindow window(*m_settings, dialogs);
    dialogs.setParent(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString title, openedAt;
    whenFileDialogOpens([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        openedAt = dialog->directory().absolutePath();
        // The folder the dialog shows when accepted is taken as the choice, and it lands in Text1
        // with a "/" added.
        dialog->setDirectory(path("chosen"));
        static_cast<QDialog*>(dialog)->done(
            QDialog::Accepted); // as OK does, without waiting on the listing
    });
    child<QPushButton>(window, "PushButton7")->click();
    QCOMPARE(title, QStringLiteral("Please select folder:"));
    QCOMPARE(openedAt, path("start"));
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(), path("chosen") + "/");
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
