/*
 * Picks the step table for a wrap target and tells which targets are usable, querying the
 * processor once and caching the answer.
 */
#include "wrapsteps-all.h"

namespace ostravel {

// The fastest target the processor has (wrapcpu.cpp).
WrapTarget processorWrapTarget();
const WrapSteps& wrapSteps(WrapTarget target)
{
    switch (target) {
    case WrapTarget::Plain:
        return plain::kSteps;
    case WrapTarget::Sse2:
        return sse2::kSteps;
    case WrapTarget::Avx2:
        return avx2::kSteps;
    }
    // An out-of-range target value gets the plain steps.
    return plain::kSteps;
}

WrapTarget bestWrapTarget()
{
    static const WrapTarget best = processorWrapTarget();
    return best;
}

bool hasWrapTarget(WrapTarget target)
{
    return target <= bestWrapTarget();
}

} // namespace ostravel
