/*
 * Exercises appendDropped on a temporary tree that init builds: folders x (with sub), y and empty,
 * plus files that include a tilde-prefixed name and a hidden one. Dropped file paths go into the
 * list exactly as given. A dropped folder is replaced by the files below it, with the folder's own
 * files ahead of those in its sub folder.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "commands/filedrop.h"
#include "scan/procedure.h"
#include "standins.h"
#include "testutil.h"

using namespace ostravel;

class TestFileDrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_list.reset(); }

    void droppedFilesAreListedAsDropped();
    void droppedFolderGivesTheFilesBelowIt();
    void twoFoldersAndTheSameFolderTwice();
    void emptyFolderAddsNothing();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void drop(const QStringList& paths)
    {
        // An empty callable is passed as the last argument, so nothing happens through it in these
        // tests.
        appendDropped(*m_list, paths, m_reports, [] {});
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingReporter m_reports;
    std::unique_ptr<ListStandIn> m_list;
};

void TestFileDrop::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_list = std::make_unique<ListStandIn>();
    QVERIFY(QDir(m_dir->path()).mkpath("x/sub"));
    QVERIFY(QDir(m_dir->path()).mkpath("y"));
    QVERIFY(QDir(m_dir->path()).mkpath("empty"));
    // Each file holds one byte, so none of them is empty.
    for (const char* file : {"x/a.txt", "x/~a.txt", "x/sub/b.txt", "x/.h.txt", "y/c.md"})
        QVERIFY(testutil::writeBytes(path(file), "x"));
}

void TestFileDrop::droppedFilesAreListedAsDropped()
{
    m_list->append(path("x/a.txt"));
    // Dropped files are checked neither for existence nor for duplicates: gone.doc and the doubled
    // separator pass through unchanged, and x/a.txt gets a second row.
    drop({path("x/a.txt"), path("x/~a.txt"), path("x//sub/b.txt"), path("gone.doc")});
    QCOMPARE(listRows(*m_list), (QStringList{path("x/a.txt"), path("x/a.txt"), path("x/~a.txt"),
                                             path("x//sub/b.txt"), path("gone.doc")}));
}

void TestFileDrop::droppedFolderGivesTheFilesBelowIt()
{
    drop({path("x")});
    // «~a.txt» and the hidden archive file are skipped; the folder's own files come first.
    QCOMPARE(listRows(*m_list), (QStringList{path("x/a.txt"), path("x/sub/b.txt")}));
    QVERIFY(m_reports.reports.isEmpty());
}

void TestFileDrop::twoFoldersAndTheSameFolderTwice()
{
    drop({path("y"), path("x")});
    QCOMPARE(listRows(*m_list),
             (QStringList{path("y/c.md"), path("x/a.txt"), path("x/sub/b.txt")}));
    // Dropping y again adds c.md a second time, because folder contents are not matched against
    // the rows already listed.
    drop({path("y")});
    QCOMPARE(listRows(*m_list).count(path("y/c.md")), 2);
}

void TestFileDrop::emptyFolderAddsNothing()
{
    // A folder with no files contributes no rows.
    drop({path("empty")});
    QCOMPARE(m_list->count(), 0);
}

QTEST_GUILESS_MAIN(TestFileDrop)
#include "tst_filedrop.moc"
