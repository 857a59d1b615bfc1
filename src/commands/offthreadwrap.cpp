#include "commands/offthreadwrap.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>

#include <QFileInfo>

namespace ostravel {

namespace {

// Below this a file is read in one go; above it the first read alone may keep the window
// waiting.
constexpr qint64 kOffThreadSize = qint64(1) << 20;
// How long the window's thread waits for a report before it yields anyway.
constexpr std::chrono::milliseconds kPoll(5);

// Thrown on the pipeline's thread once the window's thread has given up on the file.
struct Stopped
{
};

// Progress reports from the pipeline's thread to the window's, one at a time.
class ProgressHandoff
{
public:
    // Pipeline's thread: hands over a report and waits until it has been taken.
    void report(double percent)
    {
        std::unique_lock lock(m_mutex);
        if (m_stopped)
            throw Stopped{};
        m_pending = percent;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return !m_pending || m_stopped; });
        if (m_stopped)
            throw Stopped{};
    }
    void finish()
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }

    // Window's thread: a report, or nothing after a short wait; finished tells whether the
    // pipeline has ended.
    std::optional<double> wait(bool& finished)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kPoll, [&] { return m_pending || m_finished; });
        finished = m_finished;
        return m_pending;
    }
    void taken()
    {
        const std::lock_guard lock(m_mutex);
        m_pending.reset();
        m_changed.notify_all();
    }
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<double> m_pending;
    bool m_finished = false;
    bool m_stopped = false;
};

} // namespace

void wrapFileOffThread(const QString& input, const QString& output, WrapMode mode, int n,
                       const std::function<void()>& yield, const ByteProgress& progress)
{
    const auto yieldAndShow = [&](double percent) {
        yield();
        progress(percent);
    };
    if (QFileInfo(input).size() < kOffThreadSize) {
        wrapFile(input, output, mode, n, yieldAndShow);
        return;
    }
    ProgressHandoff handoff;
    std::future<void> pipeline = std::async(std::launch::async, [&] {
        struct Finish
        {
            ProgressHandoff& handoff;
            ~Finish() { handoff.finish(); }
        } finish{handoff};
        wrapFile(input, output, mode, n, [&](double percent) { handoff.report(percent); });
    });
    try {
        for (;;) {
            bool finished = false;
            if (const std::optional<double> percent = handoff.wait(finished)) {
                yieldAndShow(*percent);
                handoff.taken();
            } else if (finished) {
                break;
            } else {
                yield();
            }
        }
    } catch (...) {
        handoff.stop();
        pipeline.wait();
        throw;
    }
    pipeline.get();
}

} // namespace ostravel
