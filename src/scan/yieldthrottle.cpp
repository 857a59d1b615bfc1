/*
 * Keeps the timer that spaces the throttle's yields; due is what the call operator checks before
 * yielding.
 */
#include "scan/yieldthrottle.h"

namespace ostravel {

YieldThrottle::YieldThrottle(std::function<void()> yield, int intervalMs)
    : m_yield(std::move(yield)), m_intervalMs(intervalMs)
{
    m_sinceYield.start();
}

bool YieldThrottle::due() const
{
    // Without a yield function it is never due; an invalidated timer makes it due at once.
    return m_yield && (!m_sinceYield.isValid() || m_sinceYield.elapsed() >= m_intervalMs);
}

} // namespace ostravel
