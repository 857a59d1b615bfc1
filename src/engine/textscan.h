#pragma once

// Byte scanners for the wrap loops. They look at 16 bytes at a time where SSE2 is available
// (every x86-64 machine) and fall back to plain loops elsewhere; the results are identical.

#include <cstddef>
#include <cstdint>
#include <cstring>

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
    while (end - p >= 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        __m128i ma = _mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf));
        __m128i mb = _mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf));
        __m128i mc = _mm_or_si128(_mm_cmpeq_epi8(c, cr), _mm_cmpeq_epi8(c, lf));
        __m128i md = _mm_or_si128(_mm_cmpeq_epi8(d, cr), _mm_cmpeq_epi8(d, lf));
        __m128i any = _mm_or_si128(_mm_or_si128(ma, mb), _mm_or_si128(mc, md));
        if (_mm_movemask_epi8(any) != 0) {
            uint64_t mask = uint64_t(uint32_t(_mm_movemask_epi8(ma))) |
                            uint64_t(uint32_t(_mm_movemask_epi8(mb))) << 16 |
                            uint64_t(uint32_t(_mm_movemask_epi8(mc))) << 32 |
                            uint64_t(uint32_t(_mm_movemask_epi8(md))) << 48;
            return p + __builtin_ctzll(mask);
        }
        p += 64;
    }
    while (end - p >= 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf)));
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    return p;
}

// Number of leading bytes of [p, p + count) below 0x80.
inline size_t asciiPrefix(const char* p, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    while (count - i >= 64) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48));
        __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
        if (_mm_movemask_epi8(any) != 0)
            break;
        i += 64;
    }
    while (count - i >= 16) {
        int mask =
            _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask));
        i += 16;
    }
#endif
    while (i < count && static_cast<unsigned char>(p[i]) < 0x80)
        ++i;
    return i;
}

// Position of the k-th space (k >= 1) in [p, end). When there are fewer, returns end and
// sets found to the number of spaces seen.
inline const char* findNthSpace(const char* p, const char* end, size_t k, size_t& found)
{
    found = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    while (end - p >= 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, space)));
        size_t here = size_t(__builtin_popcount(mask));
        if (found + here >= k) {
            for (size_t skip = k - found - 1; skip > 0; --skip)
                mask &= mask - 1;
            found = k;
            return p + __builtin_ctz(mask);
        }
        found += here;
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == ' ' && ++found == k)
            return p;
    }
    return end;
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

// Advances over at most want characters of [p, end). Sets count to the characters passed.
// Stops early, with starved set, at a character that needs bytes beyond end.
inline const char* skipChars(const char* p, const char* end, size_t want, bool final,
                             size_t& count, bool& starved)
{
    count = 0;
    starved = false;
    while (count < want && p < end) {
        size_t room = want - count;
        if (size_t(end - p) < room)
            room = size_t(end - p);
        const size_t ascii = asciiPrefix(p, room);
        p += ascii;
        count += ascii;
        if (count == want || p == end)
            break;
        const size_t length = utf8Length(p, size_t(end - p), final);
        if (length == 0) {
            starved = true;
            break;
        }
        p += length;
        ++count;
    }
    return p;
}

inline bool startsWithBom(const char* p, size_t available)
{
    return available >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0;
}

} // namespace ostravel::scan
