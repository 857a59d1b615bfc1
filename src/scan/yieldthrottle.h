#pragma once

#include <functional>

#include <QElapsedTimer>

namespace ostravel {

// Lets the window handle its waiting events now and then during long work: at most once an
// interval, whatever the number of files, folders, lines or characters. Often enough for a
// smooth window, rarely enough to cost nothing. Without a yield it does nothing.
class YieldThrottle
{
public:
    static constexpr int kIntervalMs = 15;

    // The first yield comes once an interval has passed.
    explicit YieldThrottle(std::function<void()> yield, int intervalMs = kIntervalMs);

    // The next call yields at once, as at the start of a run of work.
    void yieldAtNextCall() { m_sinceYield.invalidate(); }
    // 0 yields at every call (tests that act inside yields).
    void setInterval(int ms) { m_intervalMs = ms; }

    // Yields when the interval has passed since the last yield.
    void operator()()
    {
        (*this)([] {});
    }
    // The same, with beforeYield called just before, so that what the work has found so far
    // shows when the window repaints.
    template <class BeforeYield> void operator()(BeforeYield&& beforeYield)
    {
        if (!due())
            return;
        beforeYield();
        m_yield();
        m_sinceYield.start();
    }

private:
    bool due() const;

    std::function<void()> m_yield;
    QElapsedTimer m_sinceYield;
    int m_intervalMs;
};

} // namespace ostravel
