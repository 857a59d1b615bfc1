/*
 * Checks how a FileListView takes drops and how appendDropped fills it: the view accepts only
 * lists of local files and signals their paths in order, dropped files are listed as given, and
 * dropped folders are replaced by the files below them. Before each test init makes a fresh
 * temporary tree with folders x, x/sub, y and empty, and shows a new list; cleanup destroys the
 * list, and cleanupTestCase waits until no top-level widget is left.
 */
#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include "engine/procedure.h"
#include "filelist/filedrop.h"
#include "filelist/filelistview.h"
#include "filelist/windowpointer.h"
#include "standins.h"
#include "testutil.h"

using namespace ostravel;

class TestFileDrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Destroying the list after every test lets init build a new one and lets cleanupTestCase find
    // no window left.
    void cleanup() { m_list.reset(); }
    void cleanupTestCase() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void acceptsFileListsOnly();
    void dropsReachTheListInOrder();
    void droppedFilesAreListedAsDropped();
    void droppedFolderGivesTheFilesBelowIt();
    void twoFoldersAndTheSameFolderTwice();
    void emptyFolderAddsNothing();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void drop(const QStringList& paths)
    {
        // The reporter collects any report appendDropped makes; the empty lambda is its last
        // argument.
        appendDropped(*m_list, paths, m_reports, [] {});
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    PointerStandIn m_idle;
    RecordingReporter m_reports;
    std::unique_ptr<FileListView> m_list;
};

void TestFileDrop::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_list = std::make_unique<FileListView>(m_idle);
    m_list->setHeaderLabels({"Text File(s)"});
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    QVERIFY(QDir(m_dir->path()).mkpath("x/sub"));
    QVERIFY(QDir(m_dir->path()).mkpath("y"));
    QVERIFY(QDir(m_dir->path()).mkpath("empty"));
    // Each file holds "x"; besides the plain text files there is a name starting with "~", one
    // starting with "." and a .md file in y.
    for (const char* file : {"x/a.txt", "x/~a.txt", "x/sub/b.txt", "x/.h.txt", "y/c.md"})
        QVERIFY(testutil::writeBytes(path(file), "x"));
}

void TestFileDrop::acceptsFileListsOnly()
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path("x/a.txt"))});
    QMimeData text;
    text.setText("just text");
    QMimeData web;
    web.setUrls({QUrl("https://example.org/a.txt")});
    const QPoint at = m_list->viewport()->rect().center();
    // Only the list of local file URLs is accepted on entering; plain text and a web URL are
    // refused.
    for (auto [data, accepted] : {std::pair{&files, true}, {&text, false}, {&web, false}}) {
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(m_list->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
    }
}

void TestFileDrop::dropsReachTheListInOrder()
{
    QStringList received;
    connect(m_list.get(), &FileListView::pathsDropped, this,
            [&](const QStringList& paths) { received = paths; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("y")), QUrl::fromLocalFile(path("x/a.txt"))});
    const QPoint at = m_list->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_list->viewport(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(m_list->viewport(), &dropped);
    // The signal carries the paths in URL order, folder first here, without expanding the folder.
    QCOMPARE(received, (QStringList{path("y"), path("x/a.txt")}));
}

void TestFileDrop::droppedFilesAreListedAsDropped()
{
    m_list->append(path("x/a.txt"));
    // Files are listed as dropped: the path already in the list is added again, the doubled slash
    // stays, and gone.doc is listed although it does not exist.
    drop({path("x/a.txt"), path("x/~a.txt"), path("x//sub/b.txt"), path("gone.doc")});
    QCOMPARE(listRows(*m_list), (QStringList{path("x/a.txt"), path("x/a.txt"), path("x/~a.txt"),
                                             path("x//sub/b.txt"), path("gone.doc")}));
}

void TestFileDrop::droppedFolderGivesTheFilesBelowIt()
{
    drop({path("x")});
    // «~a.txt» and the hidden archive file are skipped; the folder's own files come first.
    QCOMPARE(listRows(*m_list), (QStringList{path("x/a.txt"), path("x/sub/b.txt")}));
    // The skipped files make no report.
    QVERIFY(m_reports.reports.isEmpty());
}

void TestFileDrop::twoFoldersAndTheSameFolderTwice()
{
    // The folders' files follow the drop order, y before x.
    drop({path("y"), path("x")});
    QCOMPARE(listRows(*m_list),
             (QStringList{path("y/c.md"), path("x/a.txt"), path("x/sub/b.txt")}));
    drop({path("y")});
    // Dropping y again adds c.md a second time instead of skipping it.
    QCOMPARE(listRows(*m_list).count(path("y/c.md")), 2);
}

void TestFileDrop::emptyFolderAddsNothing()
{
    drop({path("empty")});
    QCOMPARE(m_list->count(), 0);
}

QTEST_MAIN(TestFileDrop)
#include "tst_filedrop.moc"
