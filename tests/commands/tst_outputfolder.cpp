/*
 * Tests BrowseForFolder and chooseOutputFolder against a Settings store kept in a fresh temporary
 * folder for each test. BrowseForFolder returns the chosen folder without its trailing slash,
 * except for the root, and returns empty on cancel. chooseOutputFolder passes the choice to a
 * setter with one slash appended, stores it without that slash under LastFolderDot, and opens the
 * next dialog at that stored folder. A store that cannot be written is reported, and the setter is
 * still called.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "commands/folderpicker.h"
#include "commands/outputfoldercommand.h"
#include "commands/settings.h"
#include "scan/procedure.h"
#include "scripteddialogs.h"
#include "standins.h"

using namespace ostravel;
using Key = Settings::Key;

class TestOutputFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pickerGivesNoTrailingSlash_data();
    void pickerGivesNoTrailingSlash();
    void choice_data();
    void choice();
    void reopensWhereTheLastChoiceWasMade();
    void aStoreThatCannotBeWrittenIsReportedAndTheBoxStillSet();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
};

void TestOutputFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Each test gets its own store file, so LastFolderDot starts out absent.
    m_settings = std::make_unique<Settings>(m_dir->filePath("Tervolin.ini"));
}

void TestOutputFolder::pickerGivesNoTrailingSlash_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << "/srv/out"
                            << "/srv/out";
    // Only the one trailing slash is dropped; "/" is kept as it is.
    QTest::newRow("trailing slash dropped") << "/srv/out/"
                                            << "/srv/out";
    QTest::newRow("root stays") << "/"
                                << "/";
    QTest::newRow("cancel") << ""
                            << "";
}

void TestOutputFolder::pickerGivesNoTrailingSlash()
{
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    ScriptedDialogs dialogs;
    dialogs.folderAnswers << answer;
    QCOMPARE(BrowseForFolder(dialogs, kPickFolderInstruction, "/start"), expected);
    // The instruction constant is shown as the dialog title, and the start folder as its initial
    // selection.
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Please select folder:"));
    QCOMPARE(dialogs.shown[0].initial, QStringLiteral("/start"));
}

void TestOutputFolder::choice_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");          // the box afterwards
    QTest::addColumn<QString>("lastFolderDot"); // the key afterwards
    // A chosen folder gets one slash appended for the box, while the key keeps the slashless form;
    // the root already ends in a slash and stays "/" in both places.
    QTest::newRow("a folder") << "/srv/out"
                              << "/srv/out/"
                              << "/srv/out";
    QTest::newRow("the root") << "/"
                              << "/"
                              << "/";
    // On cancel neither the setter nor the key is touched, so both keep their preset values.
    QTest::newRow("cancel leaves the typed text") << ""
                                                  << "typed by hand"
                                                  << "unchanged";
}

void TestOutputFolder::choice()
{
    QFETCH(QString, answer);
    QFETCH(QString, text);
    QFETCH(QString, lastFolderDot);
    // The key is preset so the cancel row can show that it is left alone.
    m_settings->setValue(Key::LastFolderDot, "unchanged");
    ScriptedDialogs dialogs;
    dialogs.folderAnswers << answer;
    RecordingReporter reports;
    QString box = QStringLiteral("typed by hand");
    chooseOutputFolder(dialogs, *m_settings, reports, [&](const QString& t) { box = t; });
    QCOMPARE(box, text);
    QCOMPARE(m_settings->value(Key::LastFolderDot), lastFolderDot);
    QVERIFY(reports.reports.isEmpty());
}

void TestOutputFolder::reopensWhereTheLastChoiceWasMade()
{
    ScriptedDialogs dialogs;
    dialogs.folderAnswers << "/srv/out"
                          << "";
    RecordingReporter reports;
    QString box;
    chooseOutputFolder(dialogs, *m_settings, reports, [&](const QString& t) { box = t; });
    chooseOutputFolder(dialogs, *m_settings, reports, [&](const QString& t) { box = t; });
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[0].initial, QString()); // first use: no selection
    // The second dialog opens at the folder that the first call stored.
    QCOMPARE(dialogs.shown[1].initial, QStringLiteral("/srv/out"));
    // The second call was cancelled, so the box keeps the first call's text.
    QCOMPARE(box, QStringLiteral("/srv/out/"));
}

void TestOutputFolder::aStoreThatCannotBeWrittenIsReportedAndTheBoxStillSet()
{
    QVERIFY(QDir(m_dir->path()).mkdir("blocked.ini")); // a folder: the store cannot be saved
    Settings blocked(m_dir->filePath("blocked.ini"));
    ScriptedDialogs dialogs;
    dialogs.folderAnswers << "/srv/out";
    RecordingReporter reports;
    QString box;
    chooseOutputFolder(dialogs, blocked, reports, [&](const QString& t) { box = t; });
    // Exactly one report for the failed store write, tagged 104 and placed at the PushButton7
    // location.
    QCOMPARE(reports.lines(), QList<int>{104});
    QCOMPARE(reports.reports.first().location,
             QStringLiteral("Ostravel2021/08/31.Form1.PushButton7_Click"));
    QCOMPARE(box, QStringLiteral("/srv/out/"));
}

QTEST_GUILESS_MAIN(TestOutputFolder)
#include "tst_outputfolder.moc"
