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

// Copies the plain bytes at the start of [p, p + room), stopping before the first CR, LF or
// byte of 0x80 or more, and returns how many it copied. Works in 16-byte blocks: it may
// read up to readableEnd (the end of the caller's buffer) and write up to 15 bytes past the
// copied ones into out, which must have that room.
inline size_t copyPlain(const char* p, size_t room, const char* readableEnd, char* out)
{
    size_t i = 0;
#if defined(__SSE2__)
    // One signed compare flags both the bytes of 0x80 and more (negative) and the control
    // characters below 14, CR and LF among them. Only a flagged block is looked at again for
    // the bytes that really stop the copy, so text full of tabs or NULs stays on the block path.
    const __m128i below14 = _mm_set1_epi8(14);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const size_t readable = size_t(readableEnd - p);
    const size_t blockLimit = readable >= 16 ? readable - 15 : 0; // i < blockLimit: 16 readable
    for (; i < room && i < blockLimit; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), block);
        if (_mm_movemask_epi8(_mm_cmplt_epi8(block, below14)) == 0)
            continue;
        const unsigned stop = unsigned(_mm_movemask_epi8(block)) |
                              unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr),
                                                                      _mm_cmpeq_epi8(block, lf))));
        if (stop != 0) {
            i += __builtin_ctz(stop);
            return i < room ? i : room;
        }
    }
    if (i >= room)
        return room;
#endif
    for (; i < room; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80 || c == '\r' || c == '\n')
            break;
        out[i] = char(c);
    }
    return i;
}

#if defined(__SSE2__)
// How much of 16 bytes that start at a character is whole characters of one or two bytes:
// ASCII other than CR and LF, and the two-byte forms that Greek, Cyrillic, Hebrew, Arabic and
// accented Latin use. length is 16, 15 when the last byte starts a character that goes on
// past the block, or 0 when anything else is there; starts marks the bytes that start a
// character. Every lead C2 ... DF must be followed by one continuation 80 ... BF, and every
// continuation must follow such a lead.
struct TwoByteBlock
{
    unsigned length;
    unsigned starts;
    unsigned chars; // the bits set in starts
};

inline TwoByteBlock twoByteBlock(__m128i block)
{
    const unsigned high = unsigned(_mm_movemask_epi8(block));
    // Signed bytes: continuations are -128 ... -65, two-byte leads -62 ... -33.
    const __m128i continuationBytes = _mm_cmplt_epi8(block, _mm_set1_epi8(-64));
    const unsigned continuations = unsigned(_mm_movemask_epi8(continuationBytes));
    const unsigned leads = unsigned(_mm_movemask_epi8(_mm_and_si128(
        _mm_cmpgt_epi8(block, _mm_set1_epi8(-63)), _mm_cmplt_epi8(block, _mm_set1_epi8(-32)))));
    const unsigned lineEnds = unsigned(_mm_movemask_epi8(_mm_or_si128(
        _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\n')))));
    const unsigned length = (leads & 0x8000) != 0 ? 15 : 16;
    const unsigned mask = (1u << length) - 1;
    if (((lineEnds | (high & ~(continuations | leads))) & mask) != 0 ||
        (continuations & mask) != ((leads << 1) & mask))
        return {0, 0, 0};
    // The continuations counted with a sum of the compare results: the baseline processor
    // has no population count instruction. A 15-byte block's last byte is a lead, so it is
    // not among them.
    const __m128i zero = _mm_setzero_si128();
    const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, continuationBytes), zero);
    const unsigned continuationCount = unsigned(_mm_cvtsi128_si32(sums)) +
                                       unsigned(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    return {length, ~continuations & mask, length - continuationCount};
}
#endif

// What copyChars() stopped at.
struct CharCopy
{
    size_t bytes; // bytes copied
    size_t chars; // characters among them
    bool starved; // stopped at a character whose bytes run past the end (more may come)
};

#if defined(__SSE2__)
// Copies whole blocks of one- and two-byte characters from at, with copy counting, up to k
// characters in all; stops at the first block that holds anything else, and after one that
// holds at most one two-byte character (the plain copy is faster from there). Returns where
// it stopped.
inline const char* copyTwoByteBlocks(const char* at, const char* end, size_t k, CharCopy& copy,
                                     char* out)
{
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const TwoByteBlock block = twoByteBlock(bytes);
        if (block.length == 0)
            break;
        unsigned starts = block.starts;
        size_t chars = block.chars;
        size_t take = block.length;
        if (const size_t room = k - copy.chars; chars > room) {
            // Cut before the start of character room + 1.
            for (size_t i = 0; i < room; ++i)
                starts &= starts - 1;
            take = size_t(__builtin_ctz(starts));
            chars = room;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + copy.bytes), bytes);
        copy.bytes += take;
        copy.chars += chars;
        at += take;
        if (copy.chars == k || block.length - chars <= 1)
            break;
    }
    return at;
}
#endif

// Copies up to k characters (k >= 1) of [p, end) into out, stopping before a CR or LF.
// Plain ASCII goes through copyPlain()'s blocks; where other characters come, blocks of
// one- and two-byte characters are counted whole, and only what is left is decoded one
// character at a time. With final false, a
// character cut off by end is not copied and starved is set. May write up to 15 bytes past
// the copied ones into out, which must have that room.
[[gnu::always_inline]] inline CharCopy copyChars(const char* p, const char* end, size_t k,
                                                 bool final, char* out)
{
    CharCopy copy{0, 0, false};
    while (copy.chars < k && p + copy.bytes < end) {
        const char* at = p + copy.bytes;
        const size_t room = k - copy.chars;
        const size_t available = size_t(end - at);
        const size_t plain =
            copyPlain(at, room < available ? room : available, end, out + copy.bytes);
        copy.bytes += plain;
        copy.chars += plain;
        at += plain;
        if (copy.chars == k || at == end || static_cast<unsigned char>(*at) < 0x80)
            break; // done, or at a line end
        // Characters of more than one byte from here: blocks of them counted whole for as
        // long as the blocks hold only one- and two-byte characters, and several of the
        // latter (a Greek or Cyrillic word, accented French; the odd accented letter in
        // English goes back to the plain copy at once); anything else decoded one at a time.
        for (;;) {
#if defined(__SSE2__)
            at = copyTwoByteBlocks(at, end, k, copy, out);
            if (copy.chars == k || at == end)
                break;
#endif
            if (static_cast<unsigned char>(*at) < 0x80)
                break;
            const size_t length = utf8Length(at, size_t(end - at), final);
            if (length == 0) {
                copy.starved = true;
                return copy;
            }
            for (size_t i = 0; i < length; ++i)
                out[copy.bytes + i] = at[i];
            copy.bytes += length;
            ++copy.chars;
            at += length;
            if (copy.chars == k || at == end)
                break;
        }
    }
    return copy;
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
