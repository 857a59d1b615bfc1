/*
 * Table-driven checks of the path helpers outputFileName, FileNameOfPath, FolderExists,
 * withoutTrailingSlashes and extensionPattern. Each _data slot lists rows of input and expected
 * result, and the slot of the same name fetches each row and compares. Only folderExists builds
 * real files, in a temporary folder removed when that test ends.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "scan/paths.h"
#include "scan/pathtests.h"

using namespace ostravel;

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void outputName_data();
    void outputName();
    void fileNameOfPath_data();
    void fileNameOfPath();
    void folderExists();
    void withoutTrailingSlashes_data();
    void withoutTrailingSlashes();
    void extensionPattern_data();
    void extensionPattern();
};

void TestPaths::outputName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected"); // empty: no output name
    // Only what follows the last dot is replaced, so "report.final.doc" keeps "report.final." and
    // gains "txt".
    QTest::newRow("two dots") << "report.final.doc"
                              << "report.final.txt";
    QTest::newRow("txt stays") << "notes.txt"
                               << "notes.txt";
    QTest::newRow("md") << "readme.md"
                        << "readme.txt";
    // A leading dot counts as the last dot, so ".profile" leaves only ".txt".
    QTest::newRow("dot file") << ".profile"
                              << ".txt";
    QTest::newRow("trailing dot") << "file."
                                  << "file.txt";
    // The last dot of "a..b" is the second one, so one dot stays before "txt".
    QTest::newRow("double dot") << "a..b"
                                << "a..txt";
    QTest::newRow("no dot") << "README"
                            << "";
    // Non-ASCII letters before the dot are kept as they are.
    QTest::newRow("unicode") << "über.tex"
                             << "über.txt";
}

void TestPaths::outputName()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const std::optional<QString> name = outputFileName(input);
    QCOMPARE(name.has_value(), !expected.isEmpty());
    if (name)
        QCOMPARE(*name, expected);
}

void TestPaths::fileNameOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full") << "/home/u/notes.txt"
                          << "notes.txt";
    QTest::newRow("no slash") << "notes.txt"
                              << "notes.txt";
    // A path ending in "/" has an empty file name.
    QTest::newRow("trailing slash") << "/home/u/"
                                    << "";
    // Only "/" separates parts; a backslash stays in the name.
    QTest::newRow("backslash is a character") << "/x/a\\b.txt"
                                              << "a\\b.txt";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPaths::fileNameOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(FileNameOfPath(path), expected);
}

void TestPaths::folderExists()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("f.txt");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QFile::link(dir.path(), dir.filePath("link")));

    QVERIFY(FolderExists(dir.path()));
    QVERIFY(FolderExists(dir.path() + "/"));
    // A link to a folder counts as a folder.
    QVERIFY(FolderExists(dir.filePath("link")));
    QVERIFY(!FolderExists(file));
    QVERIFY(!FolderExists(dir.filePath("missing")));
    QVERIFY(!FolderExists(QString()));
    // A name holding a NUL, which no file name can contain, gives false.
    QVERIFY(!FolderExists(QString::fromUtf8("bad\0name", 8)));
}

void TestPaths::withoutTrailingSlashes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "/home/u"
                          << "/home/u";
    QTest::newRow("one") << "/home/u/"
                         << "/home/u";
    QTest::newRow("several") << "/home/u///"
                             << "/home/u";
    // Root keeps its only slash rather than becoming empty.
    QTest::newRow("root") << "/"
                          << "/";
    // Trailing slashes are removed down to a single "/".
    QTest::newRow("root written twice") << "//"
                                        << "/";
    // Only trailing slashes go; a doubled slash inside the path stays.
    QTest::newRow("doubled inside stays") << "/home//u/"
                                          << "/home//u";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPaths::withoutTrailingSlashes()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(ostravel::withoutTrailingSlashes(path), expected);
}

void TestPaths::extensionPattern_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("txt") << "txt"
                         << "*.txt";
    // A single leading dot is dropped, so ".txt" and "txt" give the same pattern.
    QTest::newRow(".txt means txt") << ".txt"
                                    << "*.txt";
    // "*" stands for every file and becomes "*.*", which the scan matches against names without a
    // dot as well.
    QTest::newRow("star: every file") << "*"
                                      << "*.*";
    // Only the first dot is dropped: "..txt" keeps ".txt" and becomes "*." plus ".txt".
    QTest::newRow("only the first dot") << "..txt"
                                        << "*..txt";
    // A lone dot is not dropped, so the result is "*." followed by ".".
    QTest::newRow("a dot alone") << "."
                                 << "*..";
}

void TestPaths::extensionPattern()
{
    QFETCH(QString, extension);
    QFETCH(QString, pattern);
    QCOMPARE(ostravel::extensionPattern(extension), pattern);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
