#include "engine/wrapstate.h"

namespace ostravel {

namespace {

// Chosen by the compiler's function multi-versioning for the processor at hand. The choice
// is made while the program is being loaded, before a sanitizer's runtime is ready, so this
// file is built without sanitizers (CMakeLists.txt).
__attribute__((target("default"))) WrapTarget fastestTarget()
{
    return WrapTarget::Sse2;
}

__attribute__((target("avx2,popcnt"))) WrapTarget fastestTarget()
{
    return WrapTarget::Avx2;
}

} // namespace

// Called here, where every version is seen: elsewhere the call would bind to one of them.
WrapTarget processorWrapTarget()
{
    return fastestTarget();
}

} // namespace ostravel
