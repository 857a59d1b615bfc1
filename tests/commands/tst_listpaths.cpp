/*
 * Table test for CollapseBackslashes, which rewrites each doubled forward slash as a single one in
 * one left-to-right pass.
 */
#include <QTest>

#include "commands/listpaths.h"

using namespace ostravel;

class TestListPaths : public QObject
{
    Q_OBJECT

private slots:
    void collapseSlashes_data();
    void collapseSlashes();
};

void TestListPaths::collapseSlashes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("doubled") << "/home//x.txt"
                             << "/home/x.txt";
    // Pairs are replaced without rescanning: "///" holds one pair plus a leftover slash and
    // becomes "//", and "////" holds two pairs and also becomes "//".
    QTest::newRow("three become two") << "/d///x.txt"
                                      << "/d//x.txt";
    QTest::newRow("four become two") << "/d////x.txt"
                                     << "/d//x.txt";
    QTest::newRow("leading pair becomes one") << "//srv/x.txt"
                                              << "/srv/x.txt";
    QTest::newRow("single stays") << "/d/x.txt"
                                  << "/d/x.txt";
    // A lone slash and an empty path come back unchanged.
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("empty") << ""
                           << "";
    // Only forward slashes are touched; the escaped literal here is two backslashes, and it stays
    // as it is.
    QTest::newRow("backslashes are ordinary") << "/a\\\\b"
                                              << "/a\\\\b";
}

void TestListPaths::collapseSlashes()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(CollapseBackslashes(path), expected);
}

QTEST_GUILESS_MAIN(TestListPaths)
#include "tst_listpaths.moc"
