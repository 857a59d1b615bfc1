/*
 * Tests RunFiles, which decides before each write whether an output would overwrite a file the run
 * reads or has already written. Each test starts from a fresh folder holding in/a.md, in/b.md,
 * in/c.md and an empty out/. It then calls addInput to list inputs, beginWrite(input, output) to
 * ask about a write, and endWrite(output) once the file exists. beginWrite returns no Clash when
 * the write may go ahead, or a Clash giving its kind and the file involved. Links are made so that
 * the checks must match files rather than path spellings, and clashReason turns a Clash into
 * message text.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

#include "engine/runfiles.h"
#include "testutil.h"

using namespace ostravel;
using testutil::writeBytes;

class TestRunFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // QTest calls init before every test function and every data row, so each gets an empty
        // folder and no links from an earlier row linger.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkpath("in"));
        QVERIFY(QDir(m_dir->path()).mkpath("out"));
        for (const char* file : {"in/a.md", "in/b.md", "in/c.md"})
            QVERIFY(writeBytes(path(file), file));
    }

    void newOutputsAndOldOnesMayBeWritten();
    void ownInput_data();
    void ownInput();
    void anotherInputReadOrToCome();
    void outputWrittenFromAnotherInput();
    void sameInputAgainMayRewrite();
    void inputThatIsNoFileClashesWithNothing();
    void reasonsNameTheFile();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRunFiles::newOutputsAndOldOnesMayBeWritten()
{
    RunFiles files;
    files.addInput(path("in/a.md"));
    // An output that does not exist yet may be written, and so may one left from an earlier run
    // that this RunFiles never recorded.
    QVERIFY(!files.beginWrite(path("in/a.md"), path("out/a.txt")));
    QVERIFY(writeBytes(path("out/a.txt"), "from an earlier run"));
    QVERIFY(!files.beginWrite(path("in/a.md"), path("out/a.txt")));
}

void TestRunFiles::ownInput_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("the same path") << "in/a.md";
    QTest::newRow("a symbolic link to it") << "out/link.txt";
    QTest::newRow("a hard link to it") << "out/hard.txt";
}

void TestRunFiles::ownInput()
{
    QFETCH(QString, output);
    QVERIFY(QFile::link(path("in/a.md"), path("out/link.txt")));
    // Both links are made in every row; the row only picks which path is passed as the output.
    QCOMPARE(::link(QFile::encodeName(path("in/a.md")), QFile::encodeName(path("out/hard.txt"))),
             0);
    RunFiles files; // even an input the run was not told of beforehand
    // No addInput came first, and neither link shares a spelling with the input, so the check must
    // find the same file behind both paths.
    const std::optional<RunFiles::Clash> clash = files.beginWrite(path("in/a.md"), path(output));
    QVERIFY(clash);
    QCOMPARE(clash->kind, RunFiles::Clash::OwnInput);
}

void TestRunFiles::anotherInputReadOrToCome()
{
    RunFiles files;
    files.addInput(path("in/a.md"));
    files.addInput(path("in/b.md")); // still to come
    QVERIFY(QFile::link(path("in/b.md"), path("out/b.txt")));
    // out/b.txt is a link to in/b.md, which is listed but not read yet; the clash names the input
    // path as it was added.
    std::optional<RunFiles::Clash> clash = files.beginWrite(path("in/a.md"), path("out/b.txt"));
    QVERIFY(clash);
    QCOMPARE(clash->kind, RunFiles::Clash::OtherInput);
    QCOMPARE(clash->file, path("in/b.md"));
    // A file that is no input is fair game, until the run reads it, listed beforehand or not.
    QVERIFY(!files.beginWrite(path("in/a.md"), path("in/c.md")));
    // Using in/c.md as an input marks it as read, so the same write that was allowed just above
    // now clashes.
    QVERIFY(!files.beginWrite(path("in/c.md"), path("out/c.txt")));
    clash = files.beginWrite(path("in/a.md"), path("in/c.md"));
    QVERIFY(clash);
    QCOMPARE(clash->kind, RunFiles::Clash::OtherInput);
    QCOMPARE(clash->file, path("in/c.md"));
}

void TestRunFiles::outputWrittenFromAnotherInput()
{
    RunFiles files;
    QVERIFY(!files.beginWrite(path("in/a.md"), path("out/x.txt")));
    QVERIFY(writeBytes(path("out/x.txt"), "a"));
    // endWrite records out/x.txt as written from in/a.md once the file is there.
    files.endWrite(path("out/x.txt"));
    const std::optional<RunFiles::Clash> clash =
        files.beginWrite(path("in/b.md"), path("out/x.txt"));
    QVERIFY(clash);
    QCOMPARE(clash->kind, RunFiles::Clash::OtherOutput);
    // An OtherOutput clash names the input that produced the output, not the output itself.
    QCOMPARE(clash->file, path("in/a.md"));
}

void TestRunFiles::sameInputAgainMayRewrite()
{
    RunFiles files;
    QVERIFY(!files.beginWrite(path("in/a.md"), path("out/a.txt")));
    QVERIFY(writeBytes(path("out/a.txt"), "a"));
    files.endWrite(path("out/a.txt"));
    QVERIFY(QFile::link(path("in/a.md"), path("in/same.md")));
    // Rewriting from the same input, or from a link to it, counts as the same input and passes.
    QVERIFY(!files.beginWrite(path("in/a.md"), path("out/a.txt")));
    QVERIFY(!files.beginWrite(path("in/same.md"), path("out/a.txt")));
}

void TestRunFiles::inputThatIsNoFileClashesWithNothing()
{
    RunFiles files;
    QVERIFY(!files.beginWrite(path("in/a.md"), path("out/a.txt")));
    QVERIFY(writeBytes(path("out/a.txt"), "a"));
    files.endWrite(path("out/a.txt"));
    // Reading it fails, and that failure is the one to report.
    QVERIFY(!files.beginWrite(path("in/gone.md"), path("out/a.txt")));
    QVERIFY(!files.beginWrite(path("in"), path("out/a.txt")));
    // And what it leaves behind is nobody's output.
    files.endWrite(path("out/b.txt"));
    QVERIFY(writeBytes(path("out/b.txt"), "b"));
    QVERIFY(!files.beginWrite(path("in/b.md"), path("out/b.txt")));
}

void TestRunFiles::reasonsNameTheFile()
{
    QCOMPARE(clashReason({RunFiles::Clash::OwnInput, "in/a.md"}),
             QStringLiteral("it would replace its own input"));
    QCOMPARE(clashReason({RunFiles::Clash::OtherInput, "in/b.md"}),
             QStringLiteral("it would replace in/b.md, which this run reads"));
    // The file name is inserted literally, so %1 in it stays as written. OtherOutput passes the
    // name through the given function first, while OwnInput leaves it out.
    QCOMPARE(clashReason({RunFiles::Clash::OtherOutput, "in/%1.md"},
                         [](const QString& name) { return '<' + name + '>'; }),
             QStringLiteral("it would replace the output this run wrote from <in/%1.md>"));
}

QTEST_GUILESS_MAIN(TestRunFiles)
#include "tst_runfiles.moc"
