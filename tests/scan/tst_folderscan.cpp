/*
 * Checks the folder scan: FolderWalk::extend, which appends the subfolders of the folders already
 * in a list, the listings ListFilesInFolder and listFolderFiles, and the name and path tests. Each
 * test builds its tree in a fresh temporary folder from init. Cleanup removes that tree with a
 * helper that also copes with names that are not UTF-8. Reports collects what the walk passes to
 * its ErrorReporter, so tests can require that nothing was reported. RefusingWalk overrides the
 * folder-opening hook to refuse one chosen path the way a missing permission does. Folder paths in
 * the lists end in "/".
 */
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/fileerror.h"
#include "engine/pathbytes.h"
#include "scan/folderscan.h"
#include "scan/pathtests.h"
#include "scan/procedure.h"
#include "testutil.h"

using namespace ostravel;

namespace {

class Reports : public ErrorReporter
{
public:
    // Keeps each report as "line: description" and drops the first argument.
    void reportError(const QString&, const QString& description, int line) override
    {
        descriptions << QStringLiteral("%1: %2").arg(line).arg(description);
    }
    QStringList descriptions;
};

// Refuses to list one folder, the way a missing permission does, which root cannot be
// refused for real.
class RefusingWalk : public FolderWalk
{
public:
    // The refused path is compared as raw bytes, so callers pass it through QFile::encodeName,
    // trailing "/" included.
    RefusingWalk(ErrorReporter& reporter, QByteArray refused)
        : FolderWalk(reporter), m_refused(std::move(refused))
    {}

protected:
    DIR* openFolder(const QByteArray& path) override
    {
        if (path == m_refused) {
            // errno is set as a failed opendir would set it, which is why the left-out reason in
            // walkTellsWhatItLeavesOut reads "Permission denied".
            errno = EACCES;
            return nullptr;
        }
        return FolderWalk::openFolder(path);
    }

private:
    QByteArray m_refused;
};

} // namespace

class TestFolderScan : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void walksBreadthFirstGroupedByParent();
    void walkTakesSubfoldersInNameOrder();
    void walkStopsAt260Characters_data();
    void walkStopsAt260Characters();
    void linkToAFolderNamedLikeAPrefixOfTheBranchIsWalked();
    void walkKeepsHiddenFoldersAndSkipsUnsafeNames();
    void walkEdgeCases();
    void refusedStartFolderLeavesTheList();
    void refusedFolderForRealWhenNotRoot();
    void linkCyclesEndWithoutAHang();
    void walkTellsWhatItLeavesOut();
    void recurseFalseTakesOneLevel();

    void listsMatchingFiles_data();
    void listsMatchingFiles();
    void listsAllOf230Files();
    void listingAMissingFolderThrows();
    void listingIsInNameOrder();
    void listingKeepsOnlyWhatPathExistsAccepts();
    void listingTellsTheNamesItLeavesOut();

    void wildcard_data();
    void wildcard();
    void unsafeNames_data();
    void unsafeNames();
    void pathExists_data();
    void pathExists();
    void attributes();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void mkdirs(const QStringList& folders)
    {
        for (const QString& folder : folders)
            QVERIFY(QDir(m_dir->path()).mkpath(folder));
    }
    void touch(const QStringList& files)
    {
        for (const QString& file : files)
            QVERIFY(testutil::writeBytes(path(file), "x"));
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    Reports m_reports;
};

void TestFolderScan::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The reporter is a member shared by all tests, so it is emptied before each one.
    m_reports.descriptions.clear();
}

void TestFolderScan::cleanup()
{
    testutil::removeTree(m_dir->path()); // names that are not UTF-8 included
}

void TestFolderScan::walksBreadthFirstGroupedByParent()
{
    mkdirs({"s/A/A1", "s/A/A2", "s/B/B1", "s/A/A1/deep"});
    QStringList folders{path("s/")};
    // With true, the walk goes to every depth and appends each level after the one above it.
    FolderWalk(m_reports).extend(folders, true);

    // The listing order of siblings is the system's; the levels and the grouping by parent
    // are the walk's.
    QCOMPARE(folders.size(), 7);
    QCOMPARE(folders[0], path("s/"));
    // Positions 1 and 2 are level one, compared as a set because the order of siblings is not
    // fixed here.
    QCOMPARE(QSet<QString>(folders.begin() + 1, folders.begin() + 3),
             (QSet<QString>{path("s/A/"), path("s/B/")}));
    QStringList expectedLevel2;
    // Each level-one parent, in the order it was found, must be followed by its own children as
    // one block; if s/B came first, position 3 is s/B/B1 and positions 4 and 5 hold A1 and A2.
    for (int parent = 1; parent <= 2; ++parent) {
        QStringList children = folders[parent] == path("s/A/")
                                   ? QStringList{path("s/A/A1/"), path("s/A/A2/")}
                                   : QStringList{path("s/B/B1/")};
        // The block starts after the children already matched: at 3 for the first parent, at 3
        // plus that parent's child count for the second.
        QStringList found = folders.mid(3 + int(expectedLevel2.size()), int(children.size()));
        std::sort(found.begin(), found.end());
        QCOMPARE(found, children);
        expectedLevel2 << children;
    }
    QCOMPARE(folders[6], path("s/A/A1/deep/"));
    QVERIFY(m_reports.descriptions.isEmpty());
}

void TestFolderScan::walkTakesSubfoldersInNameOrder()
{
    // Created out of order, so the system's own listing order is unlikely to be the sorted
    // one; names equal but for case come in the order of their bytes.
    mkdirs({"s/b/B1", "s/A/a2", "s/A/A1", "s/a", "s/c"});
    QStringList folders{path("s/")};
    FolderWalk(m_reports).extend(folders, true);
    // Level by level, and within a level by the bytes of the name, so "A" comes before "a"; b/B1
    // follows A's children because its parent b follows A.
    QCOMPARE(folders,
             (QStringList{path("s/"), path("s/A/"), path("s/a/"), path("s/b/"), path("s/c/"),
                          path("s/A/A1/"), path("s/A/a2/"), path("s/b/B1/")}));
}

void TestFolderScan::walkStopsAt260Characters_data()
{
    QTest::addColumn<int>("length"); // of the starting folder with its "/", in characters
    QTest::addColumn<bool>("walked");
    // A start folder of 259 characters is walked; at 260 it stays in the list but nothing below it
    // is added.
    QTest::newRow("259") << 259 << true;
    QTest::newRow("260") << 260 << false;
}

void TestFolderScan::walkStopsAt260Characters()
{
    QFETCH(int, length);
    QFETCH(bool, walked);
    // One character outside the BMP: two UTF-16 units, one character.
    const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
    const QString base = m_dir->path() + "/";
    // With a 20-character base and a length of 259, the padding is 259 - 20 - 2 = 237 letters.
    const int padding = length - int(base.size()) - 2; // the emoji and the "/"
    // The temporary path must leave room for the emoji, at least one letter and the "/".
    QVERIFY(padding > 0);
    const QString name = emoji + QString(padding, QLatin1Char('n'));
    mkdirs({name + "/inner"});
    const QString start = base + name + "/";
    // Counted in code points, where the emoji is one although it takes two UTF-16 units, so the
    // limit is in characters.
    QCOMPARE(start.toUcs4().size(), length);
    QStringList folders{start};
    FolderWalk(m_reports).extend(folders, true);
    QCOMPARE(folders, (walked ? QStringList{start, start + "inner/"} : QStringList{start}));
    QVERIFY(m_reports.descriptions.isEmpty());
}

void TestFolderScan::linkToAFolderNamedLikeAPrefixOfTheBranchIsWalked()
{
    // data2/lnk leads to data: not a folder the branch came through, though "data" begins
    // "data2".
    mkdirs({"s/data/x", "s/data2"});
    // Both s/data/x and s/data2/lnk/x are expected: the same folder reached twice, once under the
    // link's own path.
    QVERIFY(QFile::link(path("s/data"), path("s/data2/lnk")));
    QStringList folders{path("s/")};
    FolderWalk(m_reports).extend(folders, true);
    QCOMPARE(folders, (QStringList{path("s/"), path("s/data/"), path("s/data2/"), path("s/data/x/"),
                                   path("s/data2/lnk/"), path("s/data2/lnk/x/")}));
}

void TestFolderScan::walkKeepsHiddenFoldersAndSkipsUnsafeNames()
{
    mkdirs({"s/.hidden/inside", "s/ok"});
    // Names the scan refuses, with a folder below each that must not be found either.
    const QList<QByteArray> unsafe{QByteArray("tab\tname"),
                                   QByteArray("bad\xff"
                                              "utf8"),
                                   QByteArray("what?"),
                                   QByteArray("c1\xc2\x85"
                                              "ctl")};
    // Made with raw mkdir on encoded bytes, because a QString cannot carry the bytes that are not
    // UTF-8.
    const QByteArray base = QFile::encodeName(path("s/"));
    for (const QByteArray& name : unsafe) {
        QCOMPARE(::mkdir((base + name).constData(), 0755), 0);
        QCOMPARE(::mkdir((base + name + "/below").constData(), 0755), 0);
    }
    QStringList folders{path("s/")};
    FolderWalk(m_reports).extend(folders, true);
    // Sorted because only membership is checked: the folder starting with "." and its child are
    // kept, and nothing at or below an unsafe name appears.
    std::sort(folders.begin(), folders.end());
    QCOMPARE(folders, (QStringList{path("s/"), path("s/.hidden/"), path("s/.hidden/inside/"),
                                   path("s/ok/")}));
}

void TestFolderScan::walkEdgeCases()
{
    QStringList empty;
    FolderWalk(m_reports).extend(empty, true);
    QVERIFY(empty.isEmpty());

    // A start folder that does not exist stays in the list, and nothing is added for it.
    QStringList missing{path("nowhere/")};
    FolderWalk(m_reports).extend(missing, true);
    QCOMPARE(missing, QStringList{path("nowhere/")});

    mkdirs({"s/A"});
    // Duplicates are not merged: each copy of s/ is walked and adds its own s/A/.
    QStringList twice{path("s/"), path("s/")};
    FolderWalk(m_reports).extend(twice, true);
    QCOMPARE(twice, (QStringList{path("s/"), path("s/"), path("s/A/"), path("s/A/")}));
}

void TestFolderScan::refusedStartFolderLeavesTheList()
{
    mkdirs({"s/A/inner", "s/B"});
    // Refusing s/A: it is left out with everything below it; s/B is still found.
    QStringList folders{path("s/")};
    RefusingWalk(m_reports, QFile::encodeName(path("s/A/"))).extend(folders, true);
    QCOMPARE(QSet<QString>(folders.begin(), folders.end()),
             (QSet<QString>{path("s/"), path("s/B/")}));
    // A refused starting folder leaves the list empty.
    QStringList start{path("s/")};
    // Refusing the start folder removes it from the list, unlike the missing start folder in
    // walkEdgeCases, which stays; neither case goes to the reporter.
    RefusingWalk(m_reports, QFile::encodeName(path("s/"))).extend(start, true);
    QVERIFY(start.isEmpty());
    QVERIFY(m_reports.descriptions.isEmpty());
}

void TestFolderScan::refusedFolderForRealWhenNotRoot()
{
    // Root ignores folder permissions, so the real refusal cannot be produced.
    if (testutil::runningAsRoot())
        QSKIP("root may list any folder; refusedStartFolderLeavesTheList covers this through "
              "the listing seam");
    mkdirs({"s/locked/inner", "s/open"});
    // Owner write only: the folder can no longer be listed.
    QVERIFY(QFile::setPermissions(path("s/locked"), QFile::WriteOwner));
    QStringList folders{path("s/")};
    FolderWalk(m_reports).extend(folders, true);
    // Permissions come back before the checks, so cleanup can still remove the tree if a check
    // fails.
    QFile::setPermissions(path("s/locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(QSet<QString>(folders.begin(), folders.end()),
             (QSet<QString>{path("s/"), path("s/open/")}));
}

void TestFolderScan::linkCyclesEndWithoutAHang()
{
    mkdirs({"s/A", "s/B", "other/C"});
    QVERIFY(QFile::link(path("s"), path("s/A/back-to-start")));
    // Links back to the start and to "/" must not be followed.
    QVERIFY(QFile::link("/", path("s/A/root")));
    QVERIFY(QFile::link(path("s/B"), path("s/A/to-B")));  // a sibling: fine, walked
    QVERIFY(QFile::link(path("s/A"), path("s/B/to-A")));  // and back again: stops there
    QVERIFY(QFile::link(path("other"), path("s/B/out"))); // outside the tree: walked
    QStringList folders{path("s/")};
    FolderWalk(m_reports).extend(folders, true);
    QSet<QString> found(folders.begin(), folders.end());
    QVERIFY(found.contains(path("s/A/to-B/")));
    QVERIFY(found.contains(path("s/B/out/C/")));
    QVERIFY(!found.contains(path("s/A/back-to-start/")));
    QVERIFY(!found.contains(path("s/A/root/")));
    QVERIFY(!found.contains(path("s/A/to-B/to-A/")));
    // A loose upper bound: this tree is small, and a walk that never stops at cycles would pass
    // it.
    QVERIFY(folders.size() < 20);
}

void TestFolderScan::walkTellsWhatItLeavesOut()
{
    // Below the start: an unsafe name, a folder that may not be listed, and a chain of
    // folders whose path grows past 260 characters; the walk goes on past each.
    const QString longName(60, QLatin1Char('d'));
    mkdirs({"s/ok", "s/bad?", "s/locked/below",
            "s/" + longName + "/" + longName + "/" + longName + "/" + longName});
    QString deep = path("s/");
    // Rebuilds the first path below s/ that reaches 260 characters, one 61-character level at a
    // time; from a 30-character s/ the fourth level ends at 274 and is the folder reported.
    while (deep.size() < 260)
        deep += longName + QLatin1Char('/');
    QStringList leftOut;
    RefusingWalk walk(m_reports, QFile::encodeName(path("s/locked/")));
    // The callback receives the folder and the reason, kept here as "folder: reason".
    walk.onLeftOut([&](const QString& folder, const QString& reason) {
        leftOut << folder + QStringLiteral(": ") + reason;
    });
    QStringList folders{path("s/")};
    walk.extend(folders, true);
    // Sorted because the order of the reports is not part of what is checked.
    std::sort(leftOut.begin(), leftOut.end());
    // Unsafe and refused folders are left out themselves, while the long-path folder is kept and
    // only what lies below it is left out.
    QCOMPARE(leftOut,
             (QStringList{path("s/bad?/") + ": left out: its name holds a control character, a "
                                            "\"?\" or bytes that are not UTF-8",
                          deep + ": the folders below it are left out: its path has 260 "
                                 "characters or more",
                          path("s/locked/") + ": left out: Permission denied"}));
    QVERIFY(folders.contains(path("s/ok/")));
    QVERIFY(folders.contains(deep)); // its files are still listed
    QVERIFY(m_reports.descriptions.isEmpty());
}

void TestFolderScan::recurseFalseTakesOneLevel()
{
    mkdirs({"s/A/A1", "t/B"});
    QStringList folders{path("s/"), path("t/")};
    // With false, only the direct subfolders are appended, in the order of the folders given;
    // s/A/A1 is not taken.
    FolderWalk(m_reports).extend(folders, false);
    QCOMPARE(folders, (QStringList{path("s/"), path("t/"), path("s/A/"), path("t/B/")}));
}

void TestFolderScan::listsMatchingFiles_data()
{
    QTest::addColumn<QString>("folder"); // relative; trailing "/" or not
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("txt") << "f"
                         << "*.txt" << QStringList{"a.txt", "C.TXT", ".hidden.txt"};
    QTest::newRow("trailing slash") << "f/"
                                    << "*.txt" << QStringList{"a.txt", "C.TXT", ".hidden.txt"};
    QTest::newRow("case-insensitive") << "f"
                                      << "*.TXT" << QStringList{"a.txt", "C.TXT", ".hidden.txt"};
    QTest::newRow("*.* takes names without a dot")
        << "f"
        << "*.*" << QStringList{"a.txt", "b.doc", "C.TXT", "README", ".hidden.txt", "link.txt"};
    QTest::newRow("nothing matches") << "f"
                                     << "*.pdf" << QStringList{};
}

void TestFolderScan::listsMatchingFiles()
{
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    // sub.txt is a folder and is expected in no row, although its name matches.
    mkdirs({"f/sub.txt"});
    touch({"f/a.txt", "f/b.doc", "f/C.TXT", "f/README", "f/.hidden.txt"});
    QVERIFY(QFile::link(path("f/a.txt"), path("f/link.txt")));
    // A dangling link named like a text file is never listed, while the link to a.txt is.
    QVERIFY(QFile::link(path("f/gone"), path("f/dangling.txt")));
    // A name that is not UTF-8 is never listed.
    const QByteArray badName = QFile::encodeName(path("f/")) + "bad\xff.txt";
    const int fd = ::open(badName.constData(), O_CREAT | O_WRONLY, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // link.txt is added only for the rows whose pattern matches it.
    if (pattern == "*.txt" || pattern == "*.TXT")
        expected << "link.txt";
    // The trailing-slash row shows that a folder given with or without "/" lists the same names.
    QStringList names = ListFilesInFolder(path(folder), pattern);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(names, expected);
}

void TestFolderScan::listsAllOf230Files()
{
    mkdirs({"many"});
    for (int i = 0; i < 230; ++i)
        touch({QStringLiteral("many/%1.txt").arg(i)});
    touch({"many/other.doc"});
    // All 230 matching files come back, and the .doc file is not among them.
    QCOMPARE(ListFilesInFolder(path("many"), "*.txt").size(), 230);
}

void TestFolderScan::listingAMissingFolderThrows()
{
    // Unlike the walk, which keeps a missing folder in its list, the listing throws FileError for
    // it.
    QVERIFY_THROWS_EXCEPTION(FileError, ListFilesInFolder(path("nowhere"), "*.*"));
}

void TestFolderScan::listingIsInNameOrder()
{
    mkdirs({"f"});
    // "10.txt" comes before "9.txt" because "1" sorts below "9"; "A.txt" and "a.TXT" tie on their
    // upper-case forms, and byte 0x41 comes before 0x61.
    touch(
        {"f/c.txt", "f/B.txt", "f/a.TXT", "f/_x.txt", "f/A.txt", "f/b.txt", "f/9.txt", "f/10.txt"});
    // By the upper-case form of each character (so "_" after the letters), then by bytes.
    QCOMPARE(
        ListFilesInFolder(path("f"), "*.*"),
        (QStringList{"10.txt", "9.txt", "A.txt", "a.TXT", "B.txt", "b.txt", "c.txt", "_x.txt"}));
}

void TestFolderScan::listingKeepsOnlyWhatPathExistsAccepts()
{
    // In a folder that can be read but not searched, the listing shows names that cannot be
    // reached; root reaches them all, so the existence test is answered here.
    mkdirs({"f"});
    touch({"f/kept.txt", "f/refused.txt"});
    QStringList asked;
    // No list for left-out names is given, and the existence test is called once with the full
    // path of each matching name.
    const std::vector<ListedFile> files =
        listFolderFiles(path("f"), "*.txt", nullptr, [&](const QString& file) {
            asked << file;
            // Names the test refuses are dropped from the result.
            return !file.endsWith("/refused.txt");
        });
    QCOMPARE(files.size(), size_t(1));
    QCOMPARE(files[0].name, QStringLiteral("kept.txt"));
    std::sort(asked.begin(), asked.end());
    QCOMPARE(asked, (QStringList{path("f/kept.txt"), path("f/refused.txt")}));
}

void TestFolderScan::listingTellsTheNamesItLeavesOut()
{
    mkdirs({"f"});
    touch({"f/a.txt"});
    const QByteArray folder = QFile::encodeName(path("f/"));
    // Two names that are not UTF-8; only the .txt one matches the pattern.
    for (const char* name : {"bad\xff.txt", "bad\xe9.doc"})
        QVERIFY(testutil::writeBytesAt(folder + name, "x"));
    QCOMPARE(::mkdir(folder + "folder\xfe.txt", 0755), 0); // not a file: not told of
    QStringList unlisted;
    // Given a list, the listing appends a path for each matching name it cannot list.
    const std::vector<ListedFile> files = listFolderFiles(path("f"), "*.txt", &unlisted);
    QCOMPARE(files.size(), size_t(1));
    QCOMPARE(files[0].name, QStringLiteral("a.txt"));
    // Only the matching file; its path gives the name's bytes back.
    QCOMPARE(unlisted.size(), 1);
    // pathToBytes turns the stored path back into the exact bytes of the name, 0xff included.
    QCOMPARE(pathToBytes(unlisted[0]), folder + "bad\xff.txt");
}

void TestFolderScan::wildcard_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("star dot star, no dot") << "README"
                                           << "*.*" << true;
    QTest::newRow("extension") << "a.txt"
                               << "*.txt" << true;
    QTest::newRow("other extension") << "a.txt.bak"
                                     << "*.txt" << false;
    QTest::newRow("case") << "A.TxT"
                          << "*.txt" << true;
    // Case folding also covers accented letters.
    QTest::newRow("accented case") << "É.TXT"
                                   << "é.*" << true;
    QTest::newRow("question mark") << "a1.txt"
                                   << "a?.txt" << true;
    QTest::newRow("question mark needs one") << "a.txt"
                                             << "a?.txt" << false;
    // "?" takes one character, and a character outside the BMP counts as one although it is two
    // UTF-16 units.
    QTest::newRow("question mark takes a character outside the BMP")
        << QString::fromUcs4(U"a\U0001F600.txt") << "a?.txt" << true;
    QTest::newRow("question mark takes one character only")
        << QString::fromUcs4(U"a\U0001F600\U0001F600.txt") << "a?.txt" << false;
    // Each "*" must stop short of the rest of the name: the first takes "X" before b, the second
    // "X" before c.txt.
    QTest::newRow("backtracking") << "aXbXc.txt"
                                  << "a*b*c.txt" << true;
    QTest::newRow("brackets are literal") << "[x].txt"
                                          << "[x].txt" << true;
    // An empty pattern matches nothing, not even a short name.
    QTest::newRow("empty pattern") << "a"
                                   << "" << false;
}

void TestFolderScan::wildcard()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(matchesWildcard(name, pattern), matches);
}

void TestFolderScan::unsafeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("unsafe");
    QTest::newRow("plain") << QByteArray("notes") << false;
    QTest::newRow("accented") << QByteArray("café") << false;
    // A character outside the control ranges passes, even though it is not ASCII.
    QTest::newRow("en dash is fine here") << QByteArray("a–b") << false;
    // An empty name counts as safe.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("tab") << QByteArray("a\tb") << true;
    QTest::newRow("DEL") << QByteArray("a\x7f") << true;
    // A C1 control written as its two UTF-8 bytes is caught like the ASCII controls.
    QTest::newRow("C1 control") << QByteArray("a\xc2\x90") << true;
    QTest::newRow("question mark") << QByteArray("why?") << true;
    QTest::newRow("not UTF-8") << QByteArray("a\xff") << true;
}

void TestFolderScan::unsafeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, unsafe);
    QCOMPARE(HasUnsafeChars(name), unsafe);
}

void TestFolderScan::pathExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << "d/a.txt" << true;
    QTest::newRow("hidden") << "d/.h" << true;
    QTest::newRow("read-only") << "d/ro.txt" << true;
    // A FIFO counts as existing; because opening one can block without a writer, the check must
    // work without opening it.
    QTest::newRow("FIFO, never opened") << "d/fifo" << true;
    // Folders, with or without a trailing "/", do not count.
    QTest::newRow("folder") << "d" << false;
    QTest::newRow("folder with slash") << "d/" << false;
    QTest::newRow("missing") << "d/missing" << false;
    QTest::newRow("wildcard in the name") << "d/*.txt" << false;
    QTest::newRow("star is a name here") << "d/*" << true;
}

void TestFolderScan::pathExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    mkdirs({"d"});
    touch({"d/a.txt", "d/.h", "d/ro.txt", "d/*"});
    QVERIFY(QFile::setPermissions(path("d/ro.txt"), QFile::ReadOwner));
    QCOMPARE(::mkfifo(QFile::encodeName(path("d/fifo")).constData(), 0644), 0);
    QCOMPARE(PathExists(path(name)), exists);
    // An empty path is never taken as existing.
    QVERIFY(!PathExists(QString()));
}

void TestFolderScan::attributes()
{
    mkdirs({"d/.hf"});
    touch({"d/plain.txt", "d/.hidden", "d/.hidden-ro"});
    QVERIFY(QFile::setPermissions(path("d/.hidden-ro"), QFile::ReadOwner));
    QVERIFY(QFile::link(path("d/plain.txt"), path("d/link")));
    // Only relations between values are checked: a name starting with "." adds 2 to the plain
    // file's 32, read-only adds 1 more, and the hidden folder gives 18.
    QCOMPARE(fileAttributes(path("d/plain.txt")), 32);
    QCOMPARE(fileAttributes(path("d/.hidden")), 34);
    QCOMPARE(fileAttributes(path("d/.hidden-ro")), 35);
    QCOMPARE(fileAttributes(path("d/.hf")), 18);
    // A link gives 1024 on top of its target's 32, so it can be told apart from a plain file; a
    // missing path gives -1.
    QCOMPARE(fileAttributes(path("d/link")), 1024 + 32);
    QCOMPARE(fileAttributes(path("d/missing")), -1);
}

QTEST_GUILESS_MAIN(TestFolderScan)
#include "tst_folderscan.moc"
