#include "wrapsteps-all.h"

namespace ostravel {

namespace {

// Chosen by the compiler's function multi-versioning when the program starts: the version
// for the processor at hand.
__attribute__((target("default"))) WrapTarget fastestTarget()
{
    return WrapTarget::Sse2;
}

__attribute__((target("avx2,popcnt"))) WrapTarget fastestTarget()
{
    return WrapTarget::Avx2;
}

} // namespace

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
    return plain::kSteps;
}

WrapTarget bestWrapTarget()
{
    static const WrapTarget best = fastestTarget();
    return best;
}

bool hasWrapTarget(WrapTarget target)
{
    return target <= bestWrapTarget();
}

} // namespace ostravel
