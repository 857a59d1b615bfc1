#include <QApplication>
#include <QTest>

#include "filelist/filelistview.h"
#include "filelist/listpaths.h"
#include "filelist/windowpointer.h"
#include "standins.h"

using namespace ostravel;

class TestFileListView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Runs of slashes shrink: two become one, three or more become two, and a leading pair becomes
    // one; backslashes and the empty string pass through.
    void collapseSlashes_data();
    void collapseSlashes();
    void hasItemComparesExactly();
    void removal_data();
    void removal();
    void removalDoesNothingWithoutSelectionOrRows();
    void rowDragCarriesTheTextAndTheSelection();
    void equalTextsAreNeverExchanged();
    void movingWithoutAButtonExchangesNothing();
    void movingOverEmptySpaceExchangesNothing();
    void movingOverTheListRestoresTheDefaultPointerUnlessBusy();

private:
    void fill(const QStringList& rows);
    QPoint centerOf(int row) const;
    PointerStandIn m_pointer;
    // Owned by the test: created in init and deleted in cleanup.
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
    // Rows are 1-based here, so row 1 is topLevelItem(0); the point is the centre of that row's
    // rectangle in viewport coordinates, where the mouse events go.
    return m_list->visualItemRect(m_list->topLevelItem(row - 1)).center();
}

void TestFileListView::collapseSlashes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("doubled") << "/home//x.txt"
                             << "/home/x.txt";
    QTest::newRow("three become two") << "/d///x.txt"
                                      << "/d//x.txt";
    QTest::newRow("four become two") << "/d////x.txt"
                                     << "/d//x.txt";
    QTest::newRow("leading pair becomes one") << "//srv/x.txt"
                                              << "/srv/x.txt";
    QTest::newRow("single stays") << "/d/x.txt"
                                  << "/d/x.txt";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("backslashes are ordinary") << "/a\\\\b"
                                              << "/a\\\\b";
}

void TestFileListView::collapseSlashes()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(CollapseBackslashes(path), expected);
}

void TestFileListView::hasItemComparesExactly()
{
    fill({"/A.txt", "/b.txt", "/A.txt"});
    QVERIFY(m_list->hasItem("/A.txt"));
    // The match is exact: "/a.txt" differs in case and "/A.tx" is only a prefix.
    QVERIFY(!m_list->hasItem("/a.txt"));
    QVERIFY(!m_list->hasItem("/A.tx"));
}

// Row "b" is current before each action. Delete, alone or with Shift or Ctrl+Alt, and a
// double-click on it remove it; Backspace does not, and nothing is removed while the pointer shows
// Hourglass.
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
    // Index 1 of topLevelItem is "b", the same row that centerOf(2) double-clicks.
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
    // Delete on an empty list must do nothing.
    QTest::keyClick(m_list, Qt::Key_Delete);
    QCOMPARE(m_list->count(), 0);
    fill({"a", "b"});
    m_list->clearSelection();
    m_list->setCurrentItem(nullptr);
    QTest::keyClick(m_list, Qt::Key_Delete);
    QCOMPARE(listRows(*m_list), (QStringList{"a", "b"}));
}

// Each move over a row exchanges it with the carried one: over row 3 gives a c b d e, over row 4
// gives a c d b e. The selection follows the carried row to 4, and the release leaves the arrow
// cursor.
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

// Moving the carried "x" over the other "x" exchanges nothing and it stays row 2; the move over
// row 4 then exchanges rows 2 and 4, giving a b x x.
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
    // mouseClick releases the button before the moves, so no row is carried.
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
    // Below the last row no row is hit, so nothing is exchanged.
    QTest::mouseMove(viewport, below);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    QCOMPARE(listRows(*m_list), (QStringList{"a", "b"}));
    // A press on empty space carries the remembered row; after its removal, nothing.
    m_list->removeRow(1);
    QTest::mousePress(viewport, Qt::LeftButton, {}, below);
    // Only "b" is left, so the move over row 1 must leave the list as it is.
    QTest::mouseMove(viewport, centerOf(1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centerOf(1));
    QCOMPARE(listRows(*m_list), (QStringList{"b"}));
}

void TestFileListView::movingOverTheListRestoresTheDefaultPointerUnlessBusy()
{
    fill({"a"});
    m_pointer.value = Pointer::Custom;
    // A Custom pointer goes back to Default when the mouse moves over the list.
    QTest::mouseMove(m_list->viewport(), centerOf(1));
    QCOMPARE(m_pointer.value, Pointer::Default);
    m_pointer.value = Pointer::Hourglass;
    // While the pointer shows Hourglass a move over the list must leave it as it is.
    QTest::mouseMove(m_list->viewport(), centerOf(1) + QPoint(3, 0));
    QCOMPARE(m_pointer.value, Pointer::Hourglass);
}

QTEST_MAIN(TestFileListView)
#include "tst_filelistview.moc"
