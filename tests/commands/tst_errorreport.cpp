/*
 * Checks the exact layout built by errorReportText, and that DialogErrorReporter turns each
 * reportError call into its own warning dialog titled "Application Error".
 */
#include <QTest>

#include "commands/errorreport.h"
#include "scripteddialogs.h"

using namespace ostravel;

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void textIsBuiltExactly();
    void reporterShowsAWarningTitledApplicationError();
};

void TestErrorReport::textIsBuiltExactly()
{
    // The layout is the description, CR LF, "in <location> at line <n>", two bare CRs, and then
    // the support sentence ending in supportAddress().
    QCOMPARE(errorReportText("Ostravel2021/08/31.Form1.PushButton7_Click", "Path not found", 104),
             "Path not found\r\nin Ostravel2021/08/31.Form1.PushButton7_Click at line 104\r\r"
             "Please email screenshot of this message to " +
                 supportAddress());
    QVERIFY(supportAddress().contains('@'));
}

void TestErrorReport::reporterShowsAWarningTitledApplicationError()
{
    ScriptedDialogs dialogs;
    DialogErrorReporter reporter(dialogs);
    // Two calls give two dialogs, and the second dialog's text shows that each call builds its
    // text from its own arguments.
    reporter.reportError("Loc", "first", 100);
    reporter.reportError("Loc", "second", 102);
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[0].kind, QStringLiteral("warning"));
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Application Error"));
    QVERIFY(dialogs.shown[1].text.startsWith("second\r\nin Loc at line 102\r\r"));
}

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
