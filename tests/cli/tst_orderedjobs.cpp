/*
 * Tests runInOrder, which runs numbered jobs on a number of threads and hands each result to a
 * consumer in index order. Random delays make jobs finish out of order. A job that throws must
 * stop the results at its own index and pass its exception to the caller.
 */
#include <QRandomGenerator>
#include <QTest>

#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>

#include "cli/orderedjobs.h"

using ostravel::runInOrder;

class TestOrderedJobs : public QObject
{
    Q_OBJECT

private slots:
    void resultsComeInOrder_data();
    void resultsComeInOrder();
    void aThrowComesInItsTurn();
};

void TestOrderedJobs::resultsComeInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::newRow("none") << 0 << 4;
    QTest::newRow("one thread") << 50 << 1;
    QTest::newRow("more threads than work") << 3 << 8;
    QTest::newRow("many") << 500 << 4;
}

void TestOrderedJobs::resultsComeInOrder()
{
    QFETCH(int, count);
    QFETCH(int, threads);
    // Work that finishes out of order: later items are often quicker.
    std::vector<int> delays(static_cast<size_t>(count));
    // A fixed seed gives the same delays, each under 200 microseconds, on every run.
    QRandomGenerator random(5);
    for (int& delay : delays)
        delay = random.bounded(0, 200);
    std::vector<size_t> order;
    std::set<std::thread::id> workers;
    std::mutex mutex;
    runInOrder<size_t>(
        size_t(count), size_t(threads),
        [&](size_t i) {
            std::this_thread::sleep_for(std::chrono::microseconds(delays[i]));
            // The set of worker threads is shared by the jobs, so it is filled under the mutex.
            const std::lock_guard lock(mutex);
            workers.insert(std::this_thread::get_id());
            return i * 3;
        },
        [&](size_t i, size_t& result) {
            // Each result is its index times three, so a result handed over with the wrong index
            // fails here: index 4 must come with 12.
            QCOMPARE(result, i * 3);
            order.push_back(i);
        });
    QCOMPARE(order.size(), size_t(count));
    for (size_t i = 0; i < order.size(); ++i)
        QCOMPARE(order[i], i);
    // With one thread, every job runs on the calling thread itself.
    if (threads == 1 && count > 0)
        QVERIFY(workers == std::set<std::thread::id>{std::this_thread::get_id()});
}

void TestOrderedJobs::aThrowComesInItsTurn()
{
    std::vector<size_t> reported;
    bool threw = false;
    try {
        runInOrder<int>(
            100, 4,
            [](size_t i) {
                if (i == 40)
                    throw std::runtime_error("forty");
                return int(i);
            },
            [&](size_t i, int&) { reported.push_back(i); });
    } catch (const std::runtime_error& error) {
        threw = QByteArray(error.what()) == "forty";
    }
    QVERIFY(threw);
    // Job 40 throws, so only the results of jobs 0 to 39 are handed on, even when other threads
    // have finished later jobs.
    QCOMPARE(reported.size(), size_t(40)); // everything before it, nothing after
    QCOMPARE(reported.back(), size_t(39));
}

QTEST_GUILESS_MAIN(TestOrderedJobs)
#include "tst_orderedjobs.moc"
