/*
 * Tests real message boxes opened by QtDialogs, each answered by a zero-delay timer that fires
 * once the box's modal loop has started, and the displayText conversion of carriage returns into
 * line breaks.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "commands/errorreport.h"
#include "gui/qtdialogs.h"

using namespace ostravel;

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void realBoxHasTheWarningIconAndOkOnly();
    void boxesShowTheirTextAsPlainText_data();
    void boxesShowTheirTextAsPlainText();
    void displayTextTurnsCarriageReturnsIntoBreaks_data();
    void displayTextTurnsCarriageReturnsIntoBreaks();
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }
};

void TestQtDialogs::realBoxHasTheWarningIconAndOkOnly()
{
    QtDialogs dialogs(nullptr);
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    int buttons = -1;
    // If no modal box is up when the timer fires, the lambda returns early, the seen values keep
    // their defaults, and the comparisons fail.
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
    // The reporter turns a location, a message and a line number into one warning box.
    DialogErrorReporter(dialogs).reportError("Loc", "Disk full", 282);
    QCOMPARE(seenTitle, QStringLiteral("Application Error"));
    QCOMPARE(seenIcon, QMessageBox::Warning);
    QCOMPARE(buttons, 1);
    // The CR breaks in the report show up as "\n" in the box text.
    QCOMPARE(seenText,
             "Disk full\nin Loc at line 282\n\nPlease email screenshot of this message to " +
                 supportAddress());
}

void TestQtDialogs::boxesShowTheirTextAsPlainText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("message") << "message";
    QTest::newRow("warning") << "warning";
    QTest::newRow("question") << "question";
}

void TestQtDialogs::boxesShowTheirTextAsPlainText()
{
    // A file name that looks like markup shows as it is named.
    QFETCH(QString, kind);
    const QString text = QStringLiteral("<b>a</b> &amp; b.txt was not written");
    QtDialogs dialogs(nullptr);
    // Starts as AutoText so that a box that was never seen fails the PlainText check.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        format = box->textFormat();
        shown = box->text();
        // A question box offers No, the others offer Ok; clicking either one closes the box.
        box->button(kind == "question" ? QMessageBox::No : QMessageBox::Ok)->click();
    });
    if (kind == "message")
        dialogs.showMessage("Title", text);
    else if (kind == "warning")
        dialogs.showWarning("Title", text);
    else
        dialogs.askYesNo("Title", text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

void TestQtDialogs::displayTextTurnsCarriageReturnsIntoBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\nb";
    // Each CR is a break of its own, so two CRs make an empty line, while CR-LF makes just one
    // break.
    QTest::newRow("two CRs: one empty line") << "a\r\rb"
                                             << "a\n\nb";
    QTest::newRow("LF stays") << "a\nb"
                              << "a\nb";
}

void TestQtDialogs::displayTextTurnsCarriageReturnsIntoBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(displayText(text), shown);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
