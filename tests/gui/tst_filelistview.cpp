#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "commands/windowpointer.h"
#include "gui/filelistview.h"
#include "standins.h"

using namespace ostravel;

class TestFileListView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void hasItemComparesExactly();
    void removal_data();
    void removal();
    void removalDoesNothingWithoutSelectionOrRows();
    void rowDragCarriesTheTextAndTheSelection();
    void equalTextsAreNeverExchanged();
    void movingWithoutAButtonExchangesNothing();
    void movingOverEmptySpaceExchangesNothing();
    void movingOverTheListRestoresTheDefaultPointerUnlessBusy();
    void acceptsFileListsOnly();
    void dropsReachTheListInOrder();
    void homeAndEndBringTheRowFullyIntoView_data();
    void homeAndEndBringTheRowFullyIntoView();
    void columnFillsTheListAtEverySize();

private:
    void fill(const QStringList& rows);
    QPoint centerOf(int row) const;
    // Dropped paths need not exist: the list passes them on, the drop command looks at them.
    static QString dropPath(const QString& name) { return "/dropped/" + name; }
    PointerStandIn m_pointer;
    // Created in init and deleted in cleanup, so each test starts with an empty list.
    FileListView* m_list = nullptr;
};

void TestFileListView::init()
{
    m_pointer.value = Pointer::Default;
    m_list = new FileListView(m_pointer);
    m_list->setHeaderLabels({"Text File(s)"});
    m_list->resize(400, 300);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
}

void TestFileListView::cleanup()
{
    delete m_list;
    m_list = nullptr;
}

void TestFileListView::fill(const QStringList& rows)
{
    for (const QString& row : rows)
        m_list->append(row);
}

QPoint TestFileListView::centerOf(int row) const
{
    // Row 1 is topLevelItem(0); the point is that row's centre in viewport coordinates, where the
    // mouse events are sent.
    return m_list->visualItemRect(m_list->topLevelItem(row - 1)).center();
}

void TestFileListView::hasItemComparesExactly()
{
    fill({"/A.txt", "/b.txt", "/A.txt"});
    QVERIFY(m_list->hasItem("/A.txt"));
    // Exact match only: another case or a prefix is not found.
    QVERIFY(!m_list->hasItem("/a.txt"));
    QVERIFY(!m_list->hasItem("/A.tx"));
}

// Before the action row "b" is current. Delete, with or without Shift or Ctrl+Alt, and a
// double-click on it remove only "b"; Backspace removes nothing, and neither does anything while
// the pointer shows Hourglass.
void TestFileListView::removal_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("expected");
    const QStringList removed{"a", "c"};
    const QStringList kept{"a", "b", "c"};
    QTest::newRow("Delete") << "delete" << false << removed;
    QTest::newRow("Shift+Delete") << "shift-delete" << false << removed;
    QTest::newRow("Ctrl+Alt+Delete") << "ctrl-alt-delete" << false << removed;
    QTest::newRow("double-click") << "double-click" << false << removed;
    QTest::newRow("other key") << "backspace" << false << kept;
    QTest::newRow("Delete while busy") << "delete" << true << kept;
    QTest::newRow("double-click while busy") << "double-click" << true << kept;
}

void TestFileListView::removal()
{
    QFETCH(QString, how);
    QFETCH(bool, busy);
    QFETCH(QStringList, expected);
    fill({"a", "b", "c"});
    // topLevelItem(1) is row 2, "b", the row double-clicked below.
    m_list->setCurrentItem(m_list->topLevelItem(1));
    if (busy)
        m_pointer.value = Pointer::Hourglass;
    if (how == "double-click") {
        QTest::mouseDClick(m_list->viewport(), Qt::LeftButton, {}, centerOf(2));
    } else {
        Qt::KeyboardModifiers modifiers;
        if (how == "shift-delete")
            modifiers = Qt::ShiftModifier;
        if (how == "ctrl-alt-delete")
            modifiers = Qt::ControlModifier | Qt::AltModifier;
        QTest::keyClick(m_list, how == "backspace" ? Qt::Key_Backspace : Qt::Key_Delete, modifiers);
    }
    QCOMPARE(listRows(*m_list), expected);
}

void TestFileListView::removalDoesNothingWithoutSelectionOrRows()
{
    QTest::keyClick(m_list, Qt::Key_Delete);
    QCOMPARE(m_list->count(), 0);
    fill({"a", "b"});
    m_list->clearSelection();
    // With no current row and nothing selected, Delete has nothing to remove.
    m_list->setCurrentItem(nullptr);
    QTest::keyClick(m_list, Qt::Key_Delete);
    QCOMPARE(listRows(*m_list), (QStringList{"a", "b"}));
}

// The carried row swaps with each row it passes: a c b d e after row 3, a c d b e after row 4;
// selectedRow is then 4 and the cursor is back to the arrow.
void TestFileListView::rowDragCarriesTheTextAndTheSelection()
{
    fill({"a", "b", "c", "d", "e"});
    QWidget* viewport = m_list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, centerOf(2));
    QTest::mouseMove(viewport, centerOf(3));
    QTest::mouseMove(viewport, centerOf(4));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centerOf(4));
    QCOMPARE(listRows(*m_list), (QStringList{"a", "c", "d", "b", "e"}));
    QCOMPARE(m_list->selectedRow(), 4);
    QCOMPARE(m_list->cursor().shape(), Qt::ArrowCursor);
}

// Equal texts are not swapped, so over row 3 the carried row stays 2; over row 4 it swaps with
// "b", and a x x b becomes a b x x.
void TestFileListView::equalTextsAreNeverExchanged()
{
    fill({"a", "x", "x", "b"});
    QWidget* viewport = m_list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, centerOf(2));
    QTest::mouseMove(viewport, centerOf(3));
    QCOMPARE(listRows(*m_list), (QStringList{"a", "x", "x", "b"}));
    QCOMPARE(m_list->selectedRow(), 2);
    QTest::mouseMove(viewport, centerOf(4)); // the carried row is still row 2
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centerOf(4));
    QCOMPARE(listRows(*m_list), (QStringList{"a", "b", "x", "x"}));
}

void TestFileListView::movingWithoutAButtonExchangesNothing()
{
    fill({"a", "b", "c"});
    QWidget* viewport = m_list->viewport();
    // mouseClick presses and releases, so the later moves carry no row.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centerOf(1));
    QTest::mouseMove(viewport, centerOf(2));
    QTest::mouseMove(viewport, centerOf(3));
    QCOMPARE(listRows(*m_list), (QStringList{"a", "b", "c"}));
}

void TestFileListView::movingOverEmptySpaceExchangesNothing()
{
    fill({"a", "b"});
    QWidget* viewport = m_list->viewport();
    const QPoint below(10, viewport->height() - 5);
    QTest::mousePress(viewport, Qt::LeftButton, {}, centerOf(1));
    // The point lies below both rows, over no row, so nothing is swapped.
    QTest::mouseMove(viewport, below);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    QCOMPARE(listRows(*m_list), (QStringList{"a", "b"}));
    // A press on empty space carries the remembered row; after its removal, nothing.
    m_list->removeRow(1);
    QTest::mousePress(viewport, Qt::LeftButton, {}, below);
    QTest::mouseMove(viewport, centerOf(1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centerOf(1));
    QCOMPARE(listRows(*m_list), (QStringList{"b"}));
}

void TestFileListView::movingOverTheListRestoresTheDefaultPointerUnlessBusy()
{
    fill({"a"});
    m_pointer.value = Pointer::Custom;
    // Moving over the list turns a Custom pointer back to Default.
    QTest::mouseMove(m_list->viewport(), centerOf(1));
    QCOMPARE(m_pointer.value, Pointer::Default);
    m_pointer.value = Pointer::Hourglass;
    // With the pointer at Hourglass the next move leaves it there.
    QTest::mouseMove(m_list->viewport(), centerOf(1) + QPoint(3, 0));
    QCOMPARE(m_pointer.value, Pointer::Hourglass);
}

// Only a list of local file URLs is accepted on entering; plain text and a web URL are refused.
void TestFileListView::acceptsFileListsOnly()
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(dropPath("x/a.txt"))});
    QMimeData text;
    text.setText("just text");
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.txt")});
    const QPoint at = m_list->viewport()->rect().center();
    for (auto [data, accepted] : {std::pair{&files, true}, {&text, false}, {&web, false}}) {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(m_list->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
    }
}

void TestFileListView::dropsReachTheListInOrder()
{
    QStringList received;
    // Keeps the paths of the last pathsDropped signal.
    connect(m_list, &FileListView::pathsDropped, this,
            [&](const QStringList& paths) { received = paths; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropPath("y")), QUrl::fromLocalFile(dropPath("x/a.txt"))});
    const QPoint at = m_list->viewport()->rect().center();
    // The enter event is sent before the drop, at the same point, as a drag delivers them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_list->viewport(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_list->viewport(), &dropped);
    // Paths come in URL order, the folder y first, and are passed on unexpanded.
    QCOMPARE(received, (QStringList{dropPath("y"), dropPath("x/a.txt")}));
}

void TestFileListView::homeAndEndBringTheRowFullyIntoView_data()
{
    // With 60 rows, End must select row 60 and Home row 1.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("row");
    QTest::newRow("End") << int(Qt::Key_End) << 60;
    QTest::newRow("Home") << int(Qt::Key_Home) << 1;
}

void TestFileListView::homeAndEndBringTheRowFullyIntoView()
{
    QFETCH(int, key);
    QFETCH(int, row);
    // Sixty rows give the view something to scroll; the check below confirms the target row starts
    // out of view.
    for (int i = 1; i <= 60; ++i)
        m_list->append(QStringLiteral("/data/%1.txt").arg(i));
    m_list->setFocus();
    // Shown from the other end of the list, so the row is out of view before the key.
    const bool fromTheEnd = key == Qt::Key_Home;
    // topLevelItem(59) is row 60: for Home the last row is made current and scrolled to.
    m_list->setCurrentItem(m_list->topLevelItem(fromTheEnd ? 59 : 0));
    if (fromTheEnd)
        m_list->scrollToBottom();
    // The row must not start fully in view, or the key would have nothing to prove.
    QVERIFY(!m_list->viewport()->rect().contains(
        m_list->visualItemRect(m_list->topLevelItem(row - 1))));
    QTest::keyClick(m_list, Qt::Key(key));
    QCOMPARE(m_list->selectedRow(), row);
    const QRect shown = m_list->visualItemRect(m_list->topLevelItem(row - 1));
    // The whole row rectangle must lie inside the viewport, not just part of it; the message gives
    // the numbers when it does not.
    QVERIFY2(m_list->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("row at %1, %2 high, in a view %3 high")
                            .arg(shown.top())
                            .arg(shown.height())
                            .arg(m_list->viewport()->height())));
}

void TestFileListView::columnFillsTheListAtEverySize()
{
    m_list->setColumnWidth(0, 300); // narrower than the list, as the start-up sets it
    // Right after a width of 300 is set the column already equals the viewport width, so the list
    // widens it at once.
    QCOMPARE(m_list->columnWidth(0), m_list->viewport()->width());
    for (const QSize& size : {QSize(1000, 800), QSize(700, 200), QSize(250, 120)}) {
        m_list->resize(size);
        // The column tracks the viewport but not below 300: at 250 by 120 the viewport is under
        // 300 wide and the column stays 300. QTRY_COMPARE waits until the resize has been handled.
        QTRY_COMPARE(m_list->columnWidth(0), std::max(300, m_list->viewport()->width()));
    }
    // Rows enough for a scroll bar narrow the view; the column follows.
    m_list->resize(1000, 800);
    for (int i = 0; i < 100; ++i)
        m_list->append(QStringLiteral("/data/%1.txt").arg(i));
    // QTRY_COMPARE waits until the column has shrunk to the narrower viewport.
    QTRY_COMPARE(m_list->columnWidth(0), m_list->viewport()->width());
    // A width the user drags it to beyond the list stays.
    m_list->header()->resizeSection(0, 1500);
    m_list->resize(900, 800);
    // The 1500 set through the header is wider than the viewport, and shrinking the list to 900
    // leaves it at 1500.
    QTRY_COMPARE(m_list->columnWidth(0), 1500);
}

QTEST_MAIN(TestFileListView)
#include "tst_filelistview.moc"
