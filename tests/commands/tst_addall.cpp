#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "commands/addallcommand.h"
#include "commands/settings.h"
#include "commands/windowpointer.h"
#include "scan/procedure.h"
#include "scripteddialogs.h"
#include "standins.h"
#include "testutil.h"

using namespace ostravel;
using Key = Settings::Key;

class TestAddAll : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_list.reset(); }

    void cancelOrEmptyExtensionChangesNothing();
    void extensionIsKeptWhenTheFolderIsCancelled();
    void firstUseOffersTheStarAndNoFolder();
    void addsMatchingFilesOfTheWholeTree_data();
    void addsMatchingFilesOfTheWholeTree();
    void twiceListsEveryFileTwice();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Every call builds the command's arguments from the same members. Two runs in one slot
    // therefore share settings, list, recorded dialogs and queued answers.
    void run()
    {
        addAllFilesInFolder({m_dialogs, *m_settings, m_reports, m_pointer, *m_list,
                             QStringLiteral("Ostravel"), [this] { ++m_yields; }});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<ListStandIn> m_list;
    ScriptedDialogs m_dialogs;
    RecordingReporter m_reports;
    PointerStandIn m_pointer;
    int m_yields = 0;
};

void TestAddAll::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<Settings>(path("Tervolin.ini"));
    m_pointer = PointerStandIn();
    m_list = std::make_unique<ListStandIn>();
    m_dialogs = ScriptedDialogs();
    m_reports = RecordingReporter();
    // The tree: a.txt, ~$a.txt, b.doc, README, a hidden archive file (34), a hidden
    // read-only one (35), a hidden folder and a subfolder.
    QVERIFY(QDir(m_dir->path()).mkpath("tree/sub/deeper"));
    QVERIFY(QDir(m_dir->path()).mkpath("tree/.hiddenfolder"));
    for (const char* file :
         {"tree/a.txt", "tree/~$a.txt", "tree/b.doc", "tree/README", "tree/.secret.txt",
          "tree/.kept.txt", "tree/sub/c.txt", "tree/sub/deeper/d.TXT", "tree/.hiddenfolder/e.txt"})
        QVERIFY(testutil::writeBytes(path(file), "x"));
    // .kept.txt is made readable by its owner only; the "txt" row still expects it to be listed.
    QVERIFY(QFile::setPermissions(path("tree/.kept.txt"), QFile::ReadOwner));
}

// With no queued answer, only the extension dialog is shown, prefilled with the saved "md". The
// saved extension, the pointer and the list stay unchanged. The prompt separates its lines with
// "\r\r".
void TestAddAll::cancelOrEmptyExtensionChangesNothing()
{
    m_settings->setValue(Key::Extension, "md");
    run(); // no answer: cancelled
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.shown[0].kind, QStringLiteral("text"));
    QCOMPARE(m_dialogs.shown[0].title, QStringLiteral("Ostravel"));
    QCOMPARE(m_dialogs.shown[0].text,
             QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt "
                            "files, doc for all doc files, etc.)"));
    QCOMPARE(m_dialogs.shown[0].initial, QStringLiteral("md"));
    QCOMPARE(m_settings->value(Key::Extension), QStringLiteral("md"));
    QVERIFY(m_pointer.changes.isEmpty());
    QCOMPARE(m_list->count(), 0);
}

// The extension is saved as soon as it is answered, even though the folder dialog is cancelled.
// That dialog opens at the saved last folder, which stays as it was.
void TestAddAll::extensionIsKeptWhenTheFolderIsCancelled()
{
    m_settings->setValue(Key::LastFolder, path("tree"));
    m_dialogs.textAnswers << "txt";
    run();
    QCOMPARE(m_settings->value(Key::Extension), QStringLiteral("txt"));
    QCOMPARE(m_settings->value(Key::LastFolder), path("tree"));
    QCOMPARE(m_dialogs.shown.last().kind, QStringLiteral("folder"));
    QCOMPARE(m_dialogs.shown.last().title, QStringLiteral("Please select folder:"));
    QCOMPARE(m_dialogs.shown.last().initial, path("tree"));
    QVERIFY(m_pointer.changes.isEmpty());
    QCOMPARE(m_list->count(), 0);
}

// With nothing saved, the extension dialog offers "*" and the folder dialog starts empty.
void TestAddAll::firstUseOffersTheStarAndNoFolder()
{
    m_dialogs.textAnswers << "*";
    run();
    QCOMPARE(m_dialogs.shown[0].initial, QStringLiteral("*"));
    QCOMPARE(m_dialogs.shown[1].initial, QString());
}

void TestAddAll::addsMatchingFilesOfTheWholeTree_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("expected"); // by level; order within a folder is the system's
    // The rows show matching in any case (d.TXT for "txt") and a leading dot that is accepted.
    // "~$a.txt" and ".secret.txt" are left out, while .kept.txt and files in the hidden folder are
    // listed.
    QTest::newRow("txt") << "txt"
                         << QStringList{"tree/a.txt", "tree/.kept.txt", "tree/sub/c.txt",
                                        "tree/.hiddenfolder/e.txt", "tree/sub/deeper/d.TXT"};
    QTest::newRow("star: every file")
        << "*" << QStringList{"tree/a.txt",           "tree/b.doc",     "tree/README",
                              "tree/.kept.txt",       "tree/sub/c.txt", "tree/.hiddenfolder/e.txt",
                              "tree/sub/deeper/d.TXT"};
    QTest::newRow("doc") << "doc" << QStringList{"tree/b.doc"};
    QTest::newRow(".doc, with its dot") << ".doc" << QStringList{"tree/b.doc"};
    QTest::newRow("nothing") << "pdf" << QStringList{};
}

void TestAddAll::addsMatchingFilesOfTheWholeTree()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, expected);
    m_dialogs.textAnswers << extension;
    m_dialogs.folderAnswers << path("tree");
    run();
    QStringList listed = listRows(*m_list);
    QStringList wanted;
    for (const QString& file : expected)
        wanted << path(file);
    // The chosen folder's files come first, the deepest last.
    if (!wanted.isEmpty()) {
        QCOMPARE(listed.last(), wanted.last());
        QVERIFY(listed.indexOf(path("tree/a.txt")) <= listed.indexOf(path("tree/sub/c.txt")));
    }
    std::sort(listed.begin(), listed.end());
    std::sort(wanted.begin(), wanted.end());
    QCOMPARE(listed, wanted);
    QCOMPARE(m_settings->value(Key::LastFolder), path("tree"));
    // The pointer shows the hourglass during the scan and goes back to default afterwards. No
    // report is made, even when nothing matches.
    QCOMPARE(m_pointer.changes, (QList<int>{int(Pointer::Hourglass), int(Pointer::Default)}));
    QVERIFY(m_reports.reports.isEmpty());
}

void TestAddAll::twiceListsEveryFileTwice()
{
    m_dialogs.textAnswers << "doc"
                          << "doc";
    m_dialogs.folderAnswers << path("tree") << path("tree");
    run();
    run();
    // A second run appends to the list instead of replacing it. Its dialogs open with the
    // extension and folder saved by the first run.
    QCOMPARE(listRows(*m_list), (QStringList{path("tree/b.doc"), path("tree/b.doc")}));
    QCOMPARE(m_dialogs.shown[2].initial, QStringLiteral("doc"));
    QCOMPARE(m_dialogs.shown[3].initial, path("tree"));
}

QTEST_GUILESS_MAIN(TestAddAll)
#include "tst_addall.moc"
