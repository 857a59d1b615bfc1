/*
 * Checks how the main window takes its look from the program folder passed to its constructor: a
 * style sheet at x/o.cjs, a pointer file HAND-M.CUR, and a Samples folder whose first file is
 * recorded in the settings. Each test gets a fresh temporary folder, settings file and scripted
 * dialogs from init. It then builds one or more MainWindow objects on them and reads back
 * palettes, style sheet, cursor, pointer state and the messages the dialogs were asked to show.
 * Pointer tests move the mouse over named children, so those windows are shown and exposed first.
 */
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "commands/samples.h"
#include "commands/settings.h"
#include "gui/filelistview.h"
#include "gui/mainwindow.h"
#include "gui/theme.h"
#include "scripteddialogs.h"
#include "testutil.h"

using namespace ostravel;
using Key = Settings::Key;

namespace {

// A 16 x 16 pointer file: Qt writes the icon, and the header is turned into a cursor's,
// whose directory entry holds the hot spot where an icon keeps planes and bit count.
QByteArray pointerFile(quint16 hotX, quint16 hotY)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    // A failed write gives an empty array, which handPointerFileGivesItsHotSpot checks before
    // writing the file.
    if (!writer.write(image))
        return {};
    // The two-byte type field is little-endian; the value 2 turns Qt's icon header into a cursor
    // header.
    bytes[2] = 2;
    bytes[3] = 0;
    // Each hot-spot coordinate is stored low byte first, so (5, 7) makes bytes 10 to 13 read 5, 0,
    // 7, 0.
    bytes[10] = char(hotX & 0xff);
    bytes[11] = char(hotX >> 8);
    bytes[12] = char(hotY & 0xff);
    bytes[13] = char(hotY >> 8);
    return bytes;
}

} // namespace

class TestTheme : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // QTRY_VERIFY keeps processing events and retrying, so deferred deletions can run before every
    // top-level widget has to be gone.
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void withoutSkinTheWindowStaysWhite();
    void skinColoursTheWindowAndAppliesTheSheet();
    void damagedSkinIsReportedAndStartUpGoesOn();
    void handPointerFileGivesItsHotSpot();
    void hoverShowsTheHandOverButtonsOnly();
    void hoverNeverReplacesTheHourglass();
    void samplesAreRecordedAtFirstStartAndRetriedWhileNone();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    template <class T> static T* child(const MainWindow& window, const char* name)
    {
        return window.findChild<T*>(QString::fromLatin1(name));
    }

    // Held by pointer so init can replace the folder and the settings for each test; the settings
    // file lives inside that folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    ScriptedDialogs m_dialogs;
};

void TestTheme::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The program folder starts empty, so by default there is no skin, no pointer file and no
    // Samples folder.
    QVERIFY(QDir(m_dir->path()).mkpath("program"));
    m_settings = std::make_unique<Settings>(path("Tervolin.ini"));
    // Clears the recorded dialogs so each test counts only its own messages.
    m_dialogs = ScriptedDialogs();
}

void TestTheme::withoutSkinTheWindowStaysWhite()
{
    MainWindow window(*m_settings, m_dialogs, path("program"));
    // Without x/o.cjs the window and Frame1 keep white as their window colour, no sheet is set and
    // nothing is reported.
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(child<QGroupBox>(window, "Frame1")->palette().color(QPalette::Window),
             QColor(Qt::white));
    QVERIFY(window.styleSheet().isEmpty());
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestTheme::skinColoursTheWindowAndAppliesTheSheet()
{
    QVERIFY(QDir(path("program")).mkpath("x"));
    const QByteArray sheet = "QPushButton { color: #123456; }";
    QVERIFY(testutil::writeBytes(path("program/x/o.cjs"), sheet));
    MainWindow window(*m_settings, m_dialogs, path("program"));
    // With a readable skin the window and the listed frames and options take the application's
    // button colour, and the sheet text is applied as written.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    QCOMPARE(window.palette().color(QPalette::Window), buttonFace);
    for (const char* name : {"Frame1", "Frame2", "Option1", "Option3"})
        QCOMPARE(window.findChild<QWidget*>(name)->palette().color(QPalette::Window), buttonFace);
    QCOMPARE(window.styleSheet(), QString::fromUtf8(sheet));
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestTheme::damagedSkinIsReportedAndStartUpGoesOn()
{
    QVERIFY(QDir(path("program")).mkpath("x"));
    // Twelve bytes holding a NUL and a 0xff byte, so the file is not valid text; the explicit
    // length keeps the bytes after the NUL.
    QVERIFY(testutil::writeBytes(path("program/x/o.cjs"), QByteArray("QWidget { \0\xff", 12)));
    // Set before construction so Text1 shows that start-up went on past the reported skin error.
    m_settings->setValue(Key::OutputFolder, "/srv/out/");
    MainWindow window(*m_settings, m_dialogs, path("program"));
    // Exactly one message, and it names the damaged file.
    QCOMPARE(m_dialogs.shown.size(), 1);
    QVERIFY(m_dialogs.shown[0].text.contains("o.cjs"));
    QVERIFY(m_dialogs.shown[0].text.contains("in Ostravel2021/08/31.Form1.Form_Load at line 104"));
    QCOMPARE(window.palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button)); // colours set before stay set
    QVERIFY(window.styleSheet().isEmpty());
    QCOMPARE(child<QLineEdit>(window, "Text1")->text(), QStringLiteral("/srv/out/"));
}

void TestTheme::handPointerFileGivesItsHotSpot()
{
    const QByteArray cursor = pointerFile(5, 7);
    QVERIFY(!cursor.isEmpty());
    QVERIFY(testutil::writeBytes(path("program/HAND-M.CUR"), cursor));
    // The hot spot is read back from the bytes written by pointerFile.
    QCOMPARE(loadPointerFile(path("program/HAND-M.CUR")).hotSpot(), QPoint(5, 7));

    MainWindow window(*m_settings, m_dialogs, path("program"));
    window.setPointer(Pointer::Custom);
    QCOMPARE(window.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(window.cursor().hotSpot(), QPoint(5, 7));
    QVERIFY(m_dialogs.shown.isEmpty());

    // Without the file the hand is Qt's own, and nothing is reported.
    MainWindow plain(*m_settings, m_dialogs, path("elsewhere"));
    // A folder without HAND-M.CUR: Custom falls back to Qt's pointing hand and nothing is
    // reported.
    plain.setPointer(Pointer::Custom);
    QCOMPARE(plain.cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(m_dialogs.shown.isEmpty());
}

void TestTheme::hoverShowsTheHandOverButtonsOnly()
{
    MainWindow window(*m_settings, m_dialogs, path("program"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Each button is entered from Default, so the switch to Custom is seen every time.
    for (const char* button : {"PushButton1", "PushButton2", "PushButton3", "PushButton4",
                               "PushButton5", "PushButton7"}) {
        window.setPointer(Pointer::Default);
        QTest::mouseMove(child<QPushButton>(window, button));
        QCOMPARE(window.pointer(), Pointer::Custom);
    }
    // Frames and the text box set Default again, each entered from Custom near its top-left
    // corner.
    for (const char* surface : {"Frame1", "Frame2", "Text1"}) {
        window.setPointer(Pointer::Custom);
        QTest::mouseMove(window.findChild<QWidget*>(surface), QPoint(2, 2));
        QCOMPARE(window.pointer(), Pointer::Default);
    }
    // From a button to the window surface between the buttons.
    QTest::mouseMove(child<QPushButton>(window, "PushButton4"));
    QCOMPARE(window.pointer(), Pointer::Custom);
    QTest::mouseMove(&window, QPoint(2, 2));
    QCOMPARE(window.pointer(), Pointer::Default);
}

void TestTheme::hoverNeverReplacesTheHourglass()
{
    MainWindow window(*m_settings, m_dialogs, path("program"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // While Hourglass is set, neither a button nor the window surface changes the pointer, and
    // Qt's wait cursor stays.
    window.setPointer(Pointer::Hourglass);
    QTest::mouseMove(child<QPushButton>(window, "PushButton2"));
    QTest::mouseMove(&window, QPoint(3, 3));
    QCOMPARE(window.pointer(), Pointer::Hourglass);
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    window.setPointer(Pointer::Default); // the run ends
    // Once Default is back, hovering a button gives Custom again.
    QTest::mouseMove(child<QPushButton>(window, "PushButton2"));
    QCOMPARE(window.pointer(), Pointer::Custom);
}

void TestTheme::samplesAreRecordedAtFirstStartAndRetriedWhileNone()
{
    {
        // Built and destroyed in its own scope; with no Samples folder the Snapshot key is
        // written, but empty.
        MainWindow empty(*m_settings, m_dialogs, path("program")); // no Samples folder yet
    }
    QVERIFY(m_settings->contains(Key::Snapshot));
    QCOMPARE(m_settings->value(Key::Snapshot), QString());

    // An empty record is tried again: the next start stores the path of a.txt, scrambled with
    // kScrambleKey.
    QVERIFY(QDir(path("program")).mkpath("Samples"));
    QVERIFY(testutil::writeBytes(path("program/Samples/a.txt"), "a"));
    {
        MainWindow next(*m_settings, m_dialogs, path("program"));
    }
    QCOMPARE(UnscrambleText(m_settings->value(Key::Snapshot), kScrambleKey),
             path("program/Samples/a.txt"));

    // Once filled, the record is final.
    QVERIFY(testutil::writeBytes(path("program/Samples/b.txt"), "b"));
    // With the record filled, the new b.txt does not change it.
    MainWindow later(*m_settings, m_dialogs, path("program"));
    QCOMPARE(UnscrambleText(m_settings->value(Key::Snapshot), kScrambleKey),
             path("program/Samples/a.txt"));

    // Two clicks: Load Sample/Example Files, then No.
    child<QPushButton>(later, "PushButton5")->click();
    // Only the recorded a.txt reaches the list, not b.txt; with a count of 1 it is read back at
    // row 1.
    QCOMPARE(later.fileList()->count(), 1);
    QCOMPARE(later.fileList()->rowText(1), path("program/Samples/a.txt"));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
