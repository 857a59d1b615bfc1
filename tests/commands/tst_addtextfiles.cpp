/*
 * Drives addTextFiles with ScriptedDialogs answering the open dialog, and checks both the rows the
 * command appends to the list and the dialogs it shows. Each data row gives the rows already
 * listed, the paths the dialog returns and the list expected afterwards. The second test looks
 * only at the single dialog: its kind, its title and its filter text.
 */
#include <QTest>

#include "commands/addtextfiles.h"
#include "scan/procedure.h"
#include "scripteddialogs.h"
#include "standins.h"

using namespace ostravel;

class TestAddTextFiles : public QObject
{
    Q_OBJECT

private slots:
    void appendsWhatWasPicked_data();
    void appendsWhatWasPicked();
    void asksWithTheTitleAndFilters();
};

void TestAddTextFiles::appendsWhatWasPicked_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QStringList>("expected");
    // An empty answer is a cancel, so the list keeps its one existing row untouched.
    QTest::newRow("cancel") << QStringList{"/x.txt"} << QStringList{} << QStringList{"/x.txt"};
    QTest::newRow("one file") << QStringList{} << QStringList{"/data/a.txt"}
                              << QStringList{"/data/a.txt"};
    // A single pick is appended exactly as the dialog gave it, doubled separator included; only
    // the several-file rows below collapse separators.
    QTest::newRow("one file exactly as returned")
        << QStringList{} << QStringList{"/data//a.txt"} << QStringList{"/data//a.txt"};
    QTest::newRow("two in the root")
        << QStringList{} << QStringList{"/a.txt", "/b.txt"} << QStringList{"/a.txt", "/b.txt"};
    QTest::newRow("two in a deeper folder, in the dialog's order")
        << QStringList{} << QStringList{"/data/sub/b.md", "/data/sub/a.txt"}
        << QStringList{"/data/sub/b.md", "/data/sub/a.txt"};
    // With two or more picks, each path has its doubled separators collapsed, so "/d//b.txt"
    // becomes "/d/b.txt".
    QTest::newRow("several: doubled separators collapse")
        << QStringList{} << QStringList{"//a.txt", "/d//b.txt"}
        << QStringList{"/a.txt", "/d/b.txt"};
    // No duplicate check is made, so a path that is already listed gets a second row.
    QTest::newRow("already listed is appended again")
        << QStringList{"/data/a.txt"} << QStringList{"/data/a.txt"}
        << QStringList{"/data/a.txt", "/data/a.txt"};
}

void TestAddTextFiles::appendsWhatWasPicked()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, picked);
    QFETCH(QStringList, expected);
    ListStandIn list;
    for (const QString& row : listed)
        list.append(row);
    ScriptedDialogs dialogs;
    // One queued answer for the one dialog the command opens.
    dialogs.fileAnswers << picked;
    RecordingReporter reports;
    addTextFiles(dialogs, reports, list);
    QCOMPARE(listRows(list), expected);
    // Neither a cancel nor any pick produces an error report.
    QVERIFY(reports.reports.isEmpty());
    QCOMPARE(dialogs.shown.size(), 1); // the dialog only: no message, also on cancel
}

void TestAddTextFiles::asksWithTheTitleAndFilters()
{
    ListStandIn list;
    ScriptedDialogs dialogs;
    RecordingReporter reports;
    // Only the shown dialog is checked here; the list's contents are not.
    addTextFiles(dialogs, reports, list);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].kind, QStringLiteral("open"));
    QCOMPARE(dialogs.shown[0].title,
             QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files"));
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Text Files(*.txt);;All Files (*.*)"));
}

QTEST_GUILESS_MAIN(TestAddTextFiles)
#include "tst_addtextfiles.moc"
