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

// First CR or LF in [p, end), or end. Sets ascii to whether every byte before it is below
// 0x80, which the same loads tell at no extra cost and which spares the wrap modes a second
// pass over plain ASCII lines.
inline const char* findLineEnd(const char* p, const char* end, bool& ascii)
{
    ascii = true;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    __m128i high = _mm_setzero_si128();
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
            const unsigned at = unsigned(__builtin_ctzll(mask));
            const uint64_t highBits = uint64_t(uint32_t(_mm_movemask_epi8(a))) |
                                      uint64_t(uint32_t(_mm_movemask_epi8(b))) << 16 |
                                      uint64_t(uint32_t(_mm_movemask_epi8(c))) << 32 |
                                      uint64_t(uint32_t(_mm_movemask_epi8(d))) << 48;
            ascii = _mm_movemask_epi8(high) == 0 && (highBits & ((uint64_t(1) << at) - 1)) == 0;
            return p + at;
        }
        high = _mm_or_si128(high, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
        p += 64;
    }
    while (end - p >= 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf)));
        if (mask != 0) {
            const unsigned at = unsigned(__builtin_ctz(unsigned(mask)));
            ascii = _mm_movemask_epi8(high) == 0 &&
                    (unsigned(_mm_movemask_epi8(a)) & ((1u << at) - 1)) == 0;
            return p + at;
        }
        high = _mm_or_si128(high, a);
        p += 16;
    }
    ascii = _mm_movemask_epi8(high) == 0;
#endif
    for (; p < end && *p != '\r' && *p != '\n'; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            ascii = false;
    }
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
        int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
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
// sets found to the number of spaces seen. Blocks of 64 bytes are counted whole (a sum of
// compare results) and only the block holding the k-th space is looked at bit by bit.
inline const char* findNthSpace(const char* p, const char* end, size_t k, size_t& found)
{
    found = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 64) {
        __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), space);
        __m128i b =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), space);
        __m128i c =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32)), space);
        __m128i d =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)), space);
        // Each compare is 0 or -1 per byte: subtracting all four gives counts of 0 ... 4.
        const __m128i counts =
            _mm_sub_epi8(zero, _mm_add_epi8(_mm_add_epi8(a, b), _mm_add_epi8(c, d)));
        __m128i sums = _mm_sad_epu8(counts, zero);
        const size_t here = size_t(_mm_cvtsi128_si32(sums)) +
                            size_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
        if (found + here >= k) {
            uint64_t mask = uint64_t(uint32_t(_mm_movemask_epi8(a))) |
                            uint64_t(uint32_t(_mm_movemask_epi8(b))) << 16 |
                            uint64_t(uint32_t(_mm_movemask_epi8(c))) << 32 |
                            uint64_t(uint32_t(_mm_movemask_epi8(d))) << 48;
            for (size_t skip = k - found - 1; skip > 0; --skip)
                mask &= mask - 1;
            found = k;
            return p + __builtin_ctzll(mask);
        }
        found += here;
        p += 64;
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
// Stops early, with starved set, at a character that needs bytes beyond end. ASCII runs are
// passed 16 bytes at a time; runs of multi-byte characters (a Greek or Cyrillic word) are
// decoded back to back without going through the ASCII scan for each one.
inline const char* skipChars(const char* p, const char* end, size_t want, bool final, size_t& count,
                             bool& starved)
{
    count = 0;
    starved = false;
    while (count < want && p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            size_t room = want - count;
            if (size_t(end - p) < room)
                room = size_t(end - p);
            const size_t ascii = asciiPrefix(p, room);
            p += ascii;
            count += ascii;
            continue;
        }
        do {
            const size_t length = utf8Length(p, size_t(end - p), final);
            if (length == 0) {
                starved = true;
                return p;
            }
            p += length;
            ++count;
        } while (count < want && p < end && static_cast<unsigned char>(*p) >= 0x80);
    }
    return p;
}

// Copies the plain bytes at the start of [p, p + room), stopping before the first CR, LF or
// byte of 0x80 or more, and returns how many it copied. Works in 16-byte blocks: it may
// read up to readableEnd (the end of the caller's buffer) and write up to 15 bytes past the
// copied ones into out, which must have that room.
inline size_t copyPlain(const char* p, size_t room, const char* readableEnd, char* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    // One signed compare flags both the bytes of 0x80 and more (negative) and the control
    // characters below 14, CR and LF among them; a flagged byte that is neither a line end
    // nor part of a multi-byte character is plain after all, and the copy goes on past it.
    const __m128i below14 = _mm_set1_epi8(14);
    const size_t readable = size_t(readableEnd - p);
    const size_t blockLimit = readable >= 16 ? readable - 15 : 0; // i < blockLimit: 16 readable
    for (;;) {
        while (i < room && i < blockLimit) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmplt_epi8(block, below14)));
            if (mask != 0) {
                i += __builtin_ctz(mask);
                break;
            }
            i += 16;
        }
        if (i >= room)
            return room;
        if (i >= blockLimit)
            break; // the last bytes, one at a time
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80 || c == '\r' || c == '\n')
            return i;
        ++i; // a tab or another control character: plain, and already copied
    }
#endif
    for (; i < room; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80 || c == '\r' || c == '\n')
            break;
        out[i] = char(c);
    }
    return i;
}

// What copyUntilSpace() stopped at.
struct SpaceCopy
{
    size_t copied; // bytes copied before the stop
    size_t spaces; // spaces among them
    bool atSpace;  // stopped at the wanted space (not copied), else at a line end or the end
};

// Copies [p, end) into out up to the k-th space (k >= 1) or the first CR or LF, whichever
// comes first. Blocks of 16 bytes are copied whole and their spaces counted at once; only
// the block where the copy stops is looked at byte by byte. May write up to 15 bytes past
// the copied ones into out, which must have that room.
inline SpaceCopy copyUntilSpace(const char* p, const char* end, size_t k, char* out)
{
    size_t i = 0;
    size_t spaces = 0;
    const size_t length = size_t(end - p);
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    while (length - i >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
        const __m128i spaceBytes = _mm_cmpeq_epi8(block, space);
        const unsigned eol = unsigned(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, spaceBytes), zero);
        const size_t here = size_t(_mm_cvtsi128_si32(sums)) +
                            size_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
        if (eol == 0 && spaces + here < k) {
            spaces += here;
            i += 16;
            continue;
        }
        // The stop is in this block: the first line end, or the k-th space before it.
        unsigned spaceMask = unsigned(_mm_movemask_epi8(spaceBytes));
        const unsigned eolAt = eol ? unsigned(__builtin_ctz(eol)) : 16u;
        while (spaceMask != 0) {
            const unsigned at = unsigned(__builtin_ctz(spaceMask));
            if (at >= eolAt)
                break;
            if (++spaces == k)
                return {i + at, spaces - 1, true};
            spaceMask &= spaceMask - 1;
        }
        return {i + eolAt, spaces, false};
    }
#endif
    for (; i < length; ++i) {
        const char c = p[i];
        if (c == '\r' || c == '\n')
            return {i, spaces, false};
        if (c == ' ' && ++spaces == k)
            return {i, spaces - 1, true};
        out[i] = c;
    }
    return {i, spaces, false};
}

inline bool startsWithBom(const char* p, size_t available)
{
    return available >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0;
}

} // namespace ostravel::scan
