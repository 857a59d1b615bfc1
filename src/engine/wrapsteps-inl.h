// The wrap core's mode steps and the block scanners they run on, written once and built once
// for each instruction set: wrapsteps-all.h includes this file several times, each time with
// OSTRAVEL_SIMD_NS naming a namespace of its own and OSTRAVEL_SIMD_WIDTH the bytes a vector
// holds (0: plain loops, 16: SSE2, 32: AVX2), after everything it uses is included and, for
// the wider sets, under a #pragma GCC target. The separate namespaces keep the copies built
// for different processors apart at link time. No include guard, on purpose.

namespace ostravel::OSTRAVEL_SIMD_NS {

using scan::CharCopy;
using scan::SpaceCopy;
using scan::utf8Length;

#if OSTRAVEL_SIMD_WIDTH == 16
using Vec = __m128i;
inline Vec load(const char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(char* p, Vec v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline Vec splat(char c)
{
    return _mm_set1_epi8(c);
}
inline Vec equal(Vec a, Vec b)
{
    return _mm_cmpeq_epi8(a, b);
}
inline Vec less(Vec a, Vec b)
{
    return _mm_cmplt_epi8(a, b);
} // signed bytes
inline Vec both(Vec a, Vec b)
{
    return _mm_and_si128(a, b);
}
inline Vec either(Vec a, Vec b)
{
    return _mm_or_si128(a, b);
}
inline uint32_t bits(Vec v)
{
    return uint32_t(_mm_movemask_epi8(v));
}
// The lanes set in a compare result, summed: the baseline processor has no population count.
inline size_t count(Vec compare)
{
    const Vec zero = _mm_setzero_si128();
    const Vec sums = _mm_sad_epu8(_mm_sub_epi8(zero, compare), zero);
    return size_t(_mm_cvtsi128_si32(sums)) +
           size_t(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}
#elif OSTRAVEL_SIMD_WIDTH == 32
using Vec = __m256i;
inline Vec load(const char* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void store(char* p, Vec v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline Vec splat(char c)
{
    return _mm256_set1_epi8(c);
}
inline Vec equal(Vec a, Vec b)
{
    return _mm256_cmpeq_epi8(a, b);
}
inline Vec less(Vec a, Vec b)
{
    return _mm256_cmpgt_epi8(b, a);
} // signed bytes
inline Vec both(Vec a, Vec b)
{
    return _mm256_and_si256(a, b);
}
inline Vec either(Vec a, Vec b)
{
    return _mm256_or_si256(a, b);
}
inline uint32_t bits(Vec v)
{
    return uint32_t(_mm256_movemask_epi8(v));
}
inline size_t count(Vec compare)
{
    const Vec zero = _mm256_setzero_si256();
    const Vec sums = _mm256_sad_epu8(_mm256_sub_epi8(zero, compare), zero);
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return size_t(_mm_cvtsi128_si64(halves)) +
           size_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(halves, halves)));
}
#endif

#if OSTRAVEL_SIMD_WIDTH == 16
// The bits set in a mask, without the population count instruction the baseline lacks.
inline size_t countBits(uint32_t x)
{
    x = x - ((x >> 1) & 0x55555555u);
    x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return size_t((x * 0x01010101u) >> 24);
}
#elif OSTRAVEL_SIMD_WIDTH == 32
inline size_t countBits(uint32_t x)
{
    return size_t(__builtin_popcount(x));
}
#endif

#if OSTRAVEL_SIMD_WIDTH
constexpr size_t kWidth = OSTRAVEL_SIMD_WIDTH;
constexpr uint32_t lowBits(size_t n)
{
    return n >= 32 ? ~uint32_t(0) : (uint32_t(1) << n) - 1;
}
#endif

// Copies the plain bytes at the start of [p, p + room), stopping before the first CR, LF or
// byte of 0x80 or more, and returns how many it copied. Works a vector at a time: it may read
// up to readableEnd (the end of the caller's buffer) and write up to a vector less one byte
// past the copied ones into out, which must have that room.
inline size_t copyPlain(const char* p, size_t room, const char* readableEnd, char* out)
{
    size_t i = 0;
#if OSTRAVEL_SIMD_WIDTH
    // One signed compare flags both the bytes of 0x80 and more (negative) and the control
    // characters below 14, CR and LF among them. Only a flagged block is looked at again for
    // the bytes that really stop the copy, so text full of tabs or NULs stays on the block path.
    const Vec below14 = splat(14);
    const Vec cr = splat('\r');
    const Vec lf = splat('\n');
    const size_t readable = size_t(readableEnd - p);
    const size_t blockLimit = readable >= kWidth ? readable - (kWidth - 1) : 0;
    for (; i < room && i < blockLimit; i += kWidth) {
        const Vec block = load(p + i);
        store(out + i, block);
        if (bits(less(block, below14)) == 0)
            continue;
        const uint32_t stop = bits(block) | bits(either(equal(block, cr), equal(block, lf)));
        if (stop != 0) {
            i += size_t(__builtin_ctz(stop));
            return i < room ? i : room;
        }
    }
    if (i >= room)
        return room;
#else
    static_cast<void>(readableEnd);
#endif
    for (; i < room; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80 || c == '\r' || c == '\n')
            break;
        out[i] = char(c);
    }
    return i;
}

#if OSTRAVEL_SIMD_WIDTH
// How much of a vector of bytes that starts at a character can be counted without decoding:
// where it holds no line end and no start of a valid sequence of three or four bytes, its
// characters are its ASCII bytes, its valid two-byte sequences (Greek, Cyrillic, Hebrew,
// Arabic, accented Latin) and every other byte of 0x80 or more, which starts no valid
// sequence and so is a character of its own. length is the vector's width, one less when the
// last byte is a lead whose sequence may go on past it, or 0 when the block must be decoded;
// starts marks the bytes that start a character, chars counts them, and high counts the
// bytes of 0x80 or more.
struct SimpleBlock
{
    size_t length;
    size_t chars;
    size_t high;
    uint32_t starts;
};

inline SimpleBlock simpleBlock(Vec block)
{
    // Byte ranges as signed bytes: continuations 80 ... BF are -128 ... -65, two-byte leads
    // C2 ... DF are -62 ... -33, E0 ... FF are -32 ... -1.
    const auto within = [&](int low, int high) {
        const Vec belowHigh = less(block, splat(char(high + 1)));
        return low == -128 ? belowHigh : both(less(splat(char(low - 1)), block), belowHigh);
    };
    const Vec continuationBytes = less(block, splat(-64));
    const uint32_t continuations = bits(continuationBytes);
    const uint32_t twoByteLeads = bits(within(-62, -33));
    const uint32_t lineEnds = bits(either(equal(block, splat('\r')), equal(block, splat('\n'))));
    const uint32_t high = bits(block);
    const uint32_t lastBit = uint32_t(1) << (kWidth - 1);
    if ((high & ~(continuations | twoByteLeads)) == 0) {
        // The common case, checked first and cheaply: ASCII and two-byte forms alone.
        const size_t length = (twoByteLeads & lastBit) != 0 ? kWidth - 1 : kWidth;
        const uint32_t mask = lowBits(length);
        if ((lineEnds & mask) == 0 && (continuations & mask) == ((twoByteLeads << 1) & mask)) {
            // A block cut short ends with a lead, which is not among the continuations.
            const size_t pairs = count(continuationBytes);
            return {length, length - pairs, 2 * pairs, ~continuations & mask};
        }
    }
    uint32_t leads = twoByteLeads;
    uint32_t longStarts = 0; // leads of three or four bytes followed by a valid second byte
    if (const uint32_t upper = bits(less(splat(-33), block)); upper != 0) {
        const uint32_t threeByteLeads = bits(within(-32, -17)); // E0 ... EF
        const uint32_t fourByteLeads = bits(within(-16, -12));  // F0 ... F4
        leads |= threeByteLeads | fourByteLeads;
        const uint32_t e0 = bits(equal(block, splat(char(0xE0))));
        const uint32_t ed = bits(equal(block, splat(char(0xED))));
        const uint32_t f0 = bits(equal(block, splat(char(0xF0))));
        const uint32_t f4 = bits(equal(block, splat(char(0xF4))));
        // The second byte's range for each lead, seen from the lead's place.
        const uint32_t a0ToBf = bits(within(-96, -65)) >> 1;
        const uint32_t to9f = bits(within(-128, -97)) >> 1;
        const uint32_t from90 = bits(within(-112, -65)) >> 1;
        const uint32_t to8f = bits(within(-128, -113)) >> 1;
        const uint32_t anySecond = continuations >> 1;
        longStarts = ((threeByteLeads & ~(e0 | ed)) & anySecond) | (e0 & a0ToBf) | (ed & to9f) |
                     ((fourByteLeads & ~(f0 | f4)) & anySecond) | (f0 & from90) | (f4 & to8f);
    }
    const size_t length = (leads & lastBit) != 0 ? kWidth - 1 : kWidth;
    const uint32_t mask = lowBits(length);
    if (((lineEnds | longStarts) & mask) != 0)
        return {0, 0, 0, 0};
    const uint32_t pairEnds = ((twoByteLeads & (continuations >> 1)) << 1) & mask;
    return {length, length - countBits(pairEnds), countBits(high & mask), ~pairEnds & mask};
}

// Copies whole blocks that simpleBlock() can count from at, with copy counting, up to k
// characters in all; stops at the first block that must be decoded, and after one that holds
// at most two bytes of 0x80 or more (the odd accented letter in English: the plain copy is
// faster from there). Returns where it stopped.
inline const char* copySimpleBlocks(const char* at, const char* end, size_t k, CharCopy& copy,
                                    char* out)
{
    while (size_t(end - at) >= kWidth) {
        const Vec bytes = load(at);
        const SimpleBlock block = simpleBlock(bytes);
        if (block.length == 0)
            break;
        size_t take = block.length;
        size_t chars = block.chars;
        if (const size_t room = k - copy.chars; chars > room) {
            // Cut before the start of character room + 1.
            uint32_t starts = block.starts;
            for (size_t i = 0; i < room; ++i)
                starts &= starts - 1;
            take = size_t(__builtin_ctz(starts));
            chars = room;
        }
        store(out + copy.bytes, bytes);
        copy.bytes += take;
        copy.chars += chars;
        at += take;
        if (copy.chars == k || block.high <= 2)
            break;
    }
    return at;
}
#endif

// copyChars() on from where its plain run stopped at a character of more than one byte.
// Out of line (and, in a header included by more than one file, of each file's own), so that
// the common path, a window of plain ASCII, stays small.
[[gnu::noinline]] static CharCopy copyMixedChars(const char* p, const char* end, size_t k,
                                                 bool final, char* out, CharCopy copy)
{
    for (;;) {
        const char* at = p + copy.bytes;
#if OSTRAVEL_SIMD_WIDTH
        // Blocks are tried only where more such characters follow (a Greek or Cyrillic word,
        // French, bytes that are not UTF-8), not after the odd accented letter in English;
        // and once a block must be decoded (a Chinese word, a symbol), the rest of this run
        // is decoded too rather than tried again at every character.
        bool tryBlocks = true;
#endif
        for (;;) {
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
#if OSTRAVEL_SIMD_WIDTH
            if (tryBlocks && size_t(end - at) >= kWidth && bits(load(at)) != 0) {
                const char* before = at;
                at = copySimpleBlocks(at, end, k, copy, out);
                if (copy.chars == k || at == end)
                    break;
                tryBlocks = at != before;
            }
#endif
            if (static_cast<unsigned char>(*at) < 0x80)
                break;
        }
        if (copy.chars == k || at == end)
            return copy;
        // Plain text again, up to the next such character, a line end, k or the end.
        const size_t room = k - copy.chars;
        const size_t available = size_t(end - at);
        const size_t plain =
            copyPlain(at, room < available ? room : available, end, out + copy.bytes);
        copy.bytes += plain;
        copy.chars += plain;
        at += plain;
        if (copy.chars == k || at == end || static_cast<unsigned char>(*at) < 0x80)
            return copy; // done, or at a line end
    }
}

// Copies up to k characters (k >= 1) of [p, end) into out, stopping before a CR or LF. Plain
// ASCII goes through copyPlain()'s blocks; where other characters come, blocks that
// simpleBlock() can count are counted whole, and only what is left is decoded one character
// at a time. With final false, a character cut off by end is not copied and starved is set.
// May write up to a vector less one byte past the copied ones into out, which must have that
// room.
[[gnu::always_inline]] inline CharCopy copyChars(const char* p, const char* end, size_t k,
                                                 bool final, char* out)
{
    const size_t available = size_t(end - p);
    const size_t plain = copyPlain(p, k < available ? k : available, end, out);
    if (plain == k || plain == available || static_cast<unsigned char>(p[plain]) < 0x80)
        return {plain, plain, false};
    return copyMixedChars(p, end, k, final, out, {plain, plain, false});
}

// Copies [p, end) into out up to the k-th space (k >= 1) or the first CR or LF, whichever
// comes first. Whole vectors are copied and their spaces counted at once; only the one where
// the copy stops is looked at byte by byte. May write up to a vector less one byte past the
// copied ones into out, which must have that room.
inline SpaceCopy copyUntilSpace(const char* p, const char* end, size_t k, char* out)
{
    size_t i = 0;
    size_t spaces = 0;
    const size_t length = size_t(end - p);
#if OSTRAVEL_SIMD_WIDTH
    const Vec space = splat(' ');
    const Vec cr = splat('\r');
    const Vec lf = splat('\n');
    while (length - i >= kWidth) {
        const Vec block = load(p + i);
        store(out + i, block);
        const Vec spaceBytes = equal(block, space);
        const uint32_t eol = bits(either(equal(block, cr), equal(block, lf)));
        const size_t here = count(spaceBytes);
        if (eol == 0 && spaces + here < k) {
            spaces += here;
            i += kWidth;
            continue;
        }
        // The stop is in this block: the first line end, or the k-th space before it.
        uint32_t spaceMask = bits(spaceBytes);
        const size_t eolAt = eol ? size_t(__builtin_ctz(eol)) : kWidth;
        while (spaceMask != 0) {
            const size_t at = size_t(__builtin_ctz(spaceMask));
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

// Room the steps reserve beyond their output: the vectors' overshoot and a line's close.
constexpr size_t kOutputSlack = 80;

// Writes two bytes either way (room for them is always reserved) and keeps one for LF, so
// the loops carry no branch for the choice.
inline char* putLineBreak(const WrapState& state, char* out)
{
    out[0] = state.breakFirst;
    out[1] = '\n';
    return out + state.breakLength;
}

inline char* closeLine(WrapState& state, char* out)
{
    // After an overlong word and its space comes an empty last word, which cannot fit.
    if (state.afterLongWord)
        out = putLineBreak(state, out);
    out = putLineBreak(state, out);
    state.trimLeadingSpaces = false;
    state.inLine = false;
    state.sawLine = true;
    state.spaces = 0;
    state.column = 0;
    state.inLongWord = false;
    state.afterLongWord = false;
    return out;
}

// Where a step stands: the next input byte and the next output byte.
struct Position
{
    const char* in;
    char* out;
};

// The loop every mode step runs over raw text: line ends are taken here, and text of a line
// goes to textStep(at, end), which moves at past what it used and returns false to stop
// there and wait for more bytes. outPerIn bounds the output bytes per input byte.
template <class TextStep>
[[gnu::always_inline]] inline size_t eachLine(WrapState& state, const char* data, size_t length,
                                              size_t outPerIn, TextStep&& textStep)
{
    Position at{data, state.out.reserveTail(outPerIn * length + kOutputSlack)};
    const char* const end = data + length;
    while (at.in < end) {
        const LineEnds::Step step = state.lineEnds.at(*at.in);
        if (step != LineEnds::Text) {
            if (step == LineEnds::LineEnd)
                at.out = closeLine(state, at.out);
            ++at.in;
            continue;
        }
        state.inLine = true;
        if (!textStep(at, end))
            break;
    }
    state.out.commitUpTo(at.out);
    return size_t(at.in - data);
}

// Every n-th space of a line becomes the line break; the rest passes unchanged. Spaces are
// single bytes in UTF-8, so nothing is decoded: the text is copied a vector at a time with
// its spaces counted on the way. A space becomes CR LF at worst (n = 1).
inline size_t wordsStep(WrapState& state, const char* data, size_t length)
{
    const size_t n = state.n;
    return eachLine(state, data, length, 2, [&](Position& at, const char* end) {
        if (state.trimLeadingSpaces) {
            // The spaces that would open the whole output are left out, but still counted.
            if (*at.in != ' ') {
                state.trimLeadingSpaces = false;
                return true;
            }
            ++at.in;
            if (++state.spaces == n) {
                at.out = putLineBreak(state, at.out);
                state.spaces = 0;
                state.trimLeadingSpaces = false;
            }
            return true;
        }
        const SpaceCopy copy = copyUntilSpace(at.in, end, n - state.spaces, at.out);
        at.in += copy.copied;
        at.out += copy.copied;
        if (copy.atSpace) {
            at.out = putLineBreak(state, at.out);
            state.spaces = 0;
            ++at.in;
        } else {
            state.spaces += copy.spaces;
        }
        return true;
    });
}

// Pieces of exactly n characters; the break after a full piece waits until the line goes
// on, so a line of a multiple of n characters gets no empty line after it. A character and
// CR LF per input byte at worst (n = 1).
inline size_t charsStep(WrapState& state, const char* data, size_t length, bool eof)
{
    const size_t n = state.n;
    return eachLine(state, data, length, 3, [&](Position& at, const char* end) {
        if (state.column == n) {
            at.out = putLineBreak(state, at.out);
            state.column = 0;
        }
        const CharCopy piece = copyChars(at.in, end, n - state.column, eof, at.out);
        at.in += piece.bytes;
        at.out += piece.bytes;
        state.column += piece.chars;
        return !piece.starved; // the rest of the character is in the next piece
    });
}

// Each output line is decided at once from the n + 1 characters that follow its start: a
// line that ends within n characters fits whole; otherwise the break follows the last space
// among them, and without one the first word is longer than n and stands on a line of its
// own with the space after it. The n + 1 characters are copied out as they are counted, so
// that the common case, a break near their end, costs one pass. A space and a line break
// per word at worst, and an extra break per line.
inline size_t wholeWordsStep(WrapState& state, const char* data, size_t length, bool eof)
{
    const size_t n = state.n;
    return eachLine(state, data, length, 3, [&](Position& at, const char* end) {
        if (state.inLongWord) {
            // The rest of an overlong word and the space after it, whatever its characters.
            const SpaceCopy copy = copyUntilSpace(at.in, end, 1, at.out);
            at.in += copy.copied;
            at.out += copy.copied;
            if (copy.atSpace) {
                *at.out++ = ' ';
                ++at.in;
                state.inLongWord = false;
                state.afterLongWord = true;
            }
            return true;
        }
        if (state.afterLongWord) {
            // The line holding an overlong word is full: the next word starts a new one.
            at.out = putLineBreak(state, at.out);
            state.afterLongWord = false;
        }
        const CharCopy window = copyChars(at.in, end, n + 1, eof, at.out);
        if (window.chars == n + 1) {
            const void* lastSpace = memrchr(at.in, ' ', window.bytes);
            if (!lastSpace) {
                state.inLongWord = true;
                return true;
            }
            const size_t take = size_t(static_cast<const char*>(lastSpace) - at.in) + 1;
            at.in += take;
            at.out = putLineBreak(state, at.out + take);
            return true;
        }
        if (window.starved || (at.in + window.bytes == end && !eof))
            return false; // wait for the rest of the window
        // The line ends within n characters: the rest of it fits.
        at.in += window.bytes;
        at.out += window.bytes;
        return true;
    });
}

inline constexpr WrapSteps kSteps{&wordsStep, &charsStep, &wholeWordsStep, &closeLine};

} // namespace ostravel::OSTRAVEL_SIMD_NS
