#pragma once

// Byte scanners shared by the text reader and the wrap core's steps (wrapsteps-inl.h, where
// the scanners built for each instruction set live). findLineEnd() looks at 16 bytes at a
// time where SSE2 is available (every x86-64 machine) and falls back to a plain loop
// elsewhere; the results are identical.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostravel::scan {

// First CR or LF in [p, end), or end.
inline const char* findLineEnd(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf)));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// Byte length of the character at p under strict UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF). A byte that does not start a valid sequence is a character of
// its own. Returns 0 when the bytes available are a valid but incomplete start and more
// may follow (final false); with final true an incomplete sequence is undecodable.
inline size_t utf8Length(const char* at, size_t available, bool final)
{
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    const unsigned lead = p[0];
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= available)
            return final ? 1 : 0;
        const unsigned byte = p[i];
        const bool ok = i == 1 ? (byte >= low && byte <= high) : (byte >= 0x80 && byte <= 0xBF);
        if (!ok)
            return 1;
    }
    return length;
}

// What copyChars() stopped at.
struct CharCopy
{
    size_t bytes; // bytes copied
    size_t chars; // characters among them
    bool starved; // stopped at a character whose bytes run past the end (more may come)
};

// What copyUntilSpace() stopped at.
struct SpaceCopy
{
    size_t copied; // bytes copied before the stop
    size_t spaces; // spaces among them
    bool atSpace;  // stopped at the wanted space (not copied), else at a line end or the end
};

} // namespace ostravel::scan
