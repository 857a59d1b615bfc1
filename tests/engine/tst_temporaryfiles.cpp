/*
 * Tests that removeTemporaryFilesOnInterrupt makes INT, TERM and HUP delete the file an AtomicFile
 * is still writing before the signal ends the program. Each case runs in a forked child, because
 * the signal kills the process. The parent then checks the wait status and that the folder holds
 * only out.txt with the expected content. init puts out.txt holding old into a fresh folder before
 * each test, so a leftover temporary or a premature replace shows up.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/atomicfile.h"
#include "engine/temporaryfiles.h"
#include "testutil.h"

using namespace ostravel;
using testutil::readBytes;
using testutil::writeBytes;

namespace {

// Runs body in a child process and gives its wait status; a body that returns exits with 0.
int inChild(const std::function<void()>& body)
{
    // The child runs with a copy of the parent's memory, so the body can use m_dir and the
    // captured row values directly.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A body that returns falls through to _exit, which skips exit handlers and static
        // destructors copied from the parent and reports 0.
        body();
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    return status;
}

} // namespace

class TestTemporaryFiles : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(writeBytes(output(), "old"));
    }

    void signalRemovesTheFileBeingWritten_data();
    void signalRemovesTheFileBeingWritten();
    void signalIgnoredAtStartStaysIgnored();
    void fileInPlaceIsLeftAlone();

private:
    QString output() const { return m_dir->filePath("out.txt"); }
    QStringList files() const
    {
        // Hidden widens the list to dot-named entries, so a hidden temporary would also be
        // counted.
        return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTemporaryFiles::signalRemovesTheFileBeingWritten_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("onAnotherThread"); // as when it lands on a wrapping thread
    // Each signal gets one row raised on the test's own thread and one raised from a second
    // thread.
    for (const auto& [signal, name] :
         {std::pair{SIGINT, "INT"}, std::pair{SIGTERM, "TERM"}, std::pair{SIGHUP, "HUP"}}) {
        QTest::addRow("%s", name) << signal << false;
        QTest::addRow("%s on another thread", name) << signal << true;
    }
}

void TestTemporaryFiles::signalRemovesTheFileBeingWritten()
{
    QFETCH(int, signal);
    QFETCH(bool, onAnotherThread);
    const int status = inChild([&] {
        removeTemporaryFilesOnInterrupt();
        AtomicFile file(output());
        file.write("new", 3);
        if (onAnotherThread)
            std::thread([&] { std::raise(signal); }).join();
        else
            std::raise(signal);
        ::_exit(3); // not reached: the signal ends the program
    });
    // Death by the same signal shows the handler removed the file and then let the signal end the
    // child; the status is printed on failure.
    QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
    QCOMPARE(WTERMSIG(status), signal);
    QCOMPARE(files(), QStringList{"out.txt"});
    // Without a commit the replace never happened, so out.txt still holds old.
    QCOMPARE(readBytes(output()), QByteArray("old"));
}

void TestTemporaryFiles::signalIgnoredAtStartStaysIgnored()
{
    const int status = inChild([&] {
        std::signal(SIGHUP, SIG_IGN); // nohup
        // Called after SIG_IGN, the setup must leave HUP ignored rather than take it over.
        removeTemporaryFilesOnInterrupt();
        AtomicFile file(output());
        file.write("new", 3);
        // Ignored, this HUP does nothing, and the write goes on to commit.
        std::raise(SIGHUP);
        file.commit();
    });
    QVERIFY(WIFEXITED(status));
    // The child reached the end of its body and left through _exit(0).
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(files(), QStringList{"out.txt"});
    QCOMPARE(readBytes(output()), QByteArray("new"));
}

void TestTemporaryFiles::fileInPlaceIsLeftAlone()
{
    // Committed, the file is no temporary any more; a file being written beside it is.
    const int status = inChild([&] {
        removeTemporaryFilesOnInterrupt();
        AtomicFile done(output());
        done.write("new", 3);
        done.commit();
        // A second AtomicFile is open but unwritten when TERM arrives; its temporary must go,
        // while the committed out.txt stays.
        AtomicFile other(m_dir->filePath("other.txt"));
        std::raise(SIGTERM);
    });
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(files(), QStringList{"out.txt"});
    QCOMPARE(readBytes(output()), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestTemporaryFiles)
#include "tst_temporaryfiles.moc"
