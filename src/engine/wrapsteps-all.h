#pragma once

// The mode steps and their scanners built for every instruction set the wrap core can use,
// each in a namespace of its own: plain, sse2 and avx2. Everything they use is included
// first, so that only the code of wrapsteps-inl.h is built for the wider sets.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <immintrin.h>

#include "lineends.h"
#include "textscan.h"
#include "wrapstate.h"

#define OSTRAVEL_SIMD_NS plain
#define OSTRAVEL_SIMD_WIDTH 0
#include "wrapsteps-inl.h"
#undef OSTRAVEL_SIMD_NS
#undef OSTRAVEL_SIMD_WIDTH

#define OSTRAVEL_SIMD_NS sse2
#define OSTRAVEL_SIMD_WIDTH 16
#include "wrapsteps-inl.h"
#undef OSTRAVEL_SIMD_NS
#undef OSTRAVEL_SIMD_WIDTH

#pragma GCC push_options
#pragma GCC target("avx2,popcnt")
#define OSTRAVEL_SIMD_NS avx2
#define OSTRAVEL_SIMD_WIDTH 32
#include "wrapsteps-inl.h"
#undef OSTRAVEL_SIMD_NS
#undef OSTRAVEL_SIMD_WIDTH
#pragma GCC pop_options
