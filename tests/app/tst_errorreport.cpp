/*
 * Tests the error report: the exact text errorReportText builds, that DialogErrorReporter shows
 * each report as a warning titled "Application Error" through the dialogs it is given, that the
 * real Qt box has the warning icon and a single OK button, and how displayText turns carriage
 * returns into line breaks for showing.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/errorreport.h"
#include "app/qtdialogs.h"
#include "scripteddialogs.h"

using namespace ostravel;

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void textIsBuiltExactly();
    void reporterShowsAWarningTitledApplicationError();
    void realBoxHasTheWarningIconAndOkOnly();
    void displayTextTurnsCarriageReturnsIntoBreaks_data();
    void displayTextTurnsCarriageReturnsIntoBreaks();
    // Retries until every top-level window is gone, so the real message box must have been closed,
    // not left open.
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

void TestErrorReport::textIsBuiltExactly()
{
    // The report text keeps carriage returns: CR LF after the description, two CRs before the
    // closing request, then whatever supportAddress gives.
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
    // Two reports give two dialogs in order, so each report is shown on its own.
    reporter.reportError("Loc", "first", 100);
    reporter.reportError("Loc", "second", 102);
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[0].kind, QStringLiteral("warning"));
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Application Error"));
    QVERIFY(dialogs.shown[1].text.startsWith("second\r\nin Loc at line 102\r\r"));
}

void TestErrorReport::realBoxHasTheWarningIconAndOkOnly()
{
    QtDialogs dialogs(nullptr);
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int buttons = -1;
    // The zero timer fires inside the modal box's event loop, once the box is shown; it records
    // what the box shows and clicks OK so that reportError returns. With no modal box it does
    // nothing, and the comparisons below fail.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    DialogErrorReporter(dialogs).reportError("Loc", "Disk full", 282);
    QCOMPARE(seenTitle, QStringLiteral("Application Error"));
    QCOMPARE(seenIcon, QMessageBox::Warning);
    QCOMPARE(buttons, 1);
    // The box shows the display form: the CR LF and the two CRs have each become line feeds.
    QCOMPARE(seenText,
             "Disk full\nin Loc at line 282\n\nPlease email screenshot of this message to " +
                 supportAddress());
}

void TestErrorReport::displayTextTurnsCarriageReturnsIntoBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\nb";
    // Each CR is a break of its own, so two in a row leave one empty line.
    QTest::newRow("two CRs: one empty line") << "a\r\rb"
                                             << "a\n\nb";
    QTest::newRow("LF stays") << "a\nb"
                              << "a\nb";
}

void TestErrorReport::displayTextTurnsCarriageReturnsIntoBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(displayText(text), shown);
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
