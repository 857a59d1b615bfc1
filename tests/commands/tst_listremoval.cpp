/*
 * Checks removeSelectedRow and clearList against the list and the pointer. Neither command changes
 * the list while the pointer shows the hourglass, and clearList files no report in either case.
 */
#include <QTest>

#include "commands/listremoval.h"
#include "standins.h"

using namespace ostravel;

class TestListRemoval : public QObject
{
    Q_OBJECT

private slots:
    void removal_data();
    void removal();
    void clearing_data();
    void clearing();
};

void TestListRemoval::removal_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("expected");
    // selected is 1-based, so 2 removes "b" from a, b, c; 0 means nothing is selected, and nothing
    // is removed.
    QTest::newRow("selected row") << 2 << false << QStringList{"a", "c"};
    QTest::newRow("none selected") << 0 << false << QStringList{"a", "b", "c"};
    QTest::newRow("busy") << 2 << true << QStringList{"a", "b", "c"};
}

void TestListRemoval::removal()
{
    QFETCH(int, selected);
    QFETCH(bool, busy);
    QFETCH(QStringList, expected);
    ListStandIn list;
    list.rows = QStringList{"a", "b", "c"};
    list.selected = selected;
    PointerStandIn pointer;
    // The hourglass pointer is the busy state that both commands check before they touch the list.
    pointer.value = busy ? Pointer::Hourglass : Pointer::Default;
    removeSelectedRow(list, pointer);
    QCOMPARE(list.rows, expected);
}

void TestListRemoval::clearing_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("left");
    QTest::newRow("idle") << false << 0;
    // While busy, clearing leaves both rows in place.
    QTest::newRow("busy") << true << 2;
}

void TestListRemoval::clearing()
{
    QFETCH(bool, busy);
    QFETCH(int, left);
    ListStandIn list;
    list.rows = QStringList{"a", "b"};
    PointerStandIn pointer;
    pointer.value = busy ? Pointer::Hourglass : Pointer::Default;
    RecordingReporter reports;
    clearList(list, pointer, reports);
    QCOMPARE(list.count(), left);
    QVERIFY(reports.reports.isEmpty());
}

QTEST_GUILESS_MAIN(TestListRemoval)
#include "tst_listremoval.moc"
