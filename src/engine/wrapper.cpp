#include "wrapper.h"

#include <cstring>

#include <QtGlobal>

#include "textscan.h"

namespace ostravel {

Wrapper::Wrapper(WrapMode mode, int n)
    : m_mode(mode), m_n(n), m_trimLeadingSpaces(mode == WrapMode::AfterNWords)
{
    checkWrapWidth(n);
}

void Wrapper::feed(const char* data, size_t length)
{
    // Bytes held back from the last piece come first. Topping them up with at most
    // maxHeldBytes() new bytes is always enough to get past them, after which the rest of
    // the piece is read in place.
    while (!m_held.empty() && length > 0) {
        const size_t topUp = qMin(length, maxHeldBytes());
        const size_t oldHeld = m_held.size();
        m_held.append(data, topUp);
        data += topUp;
        length -= topUp;
        const size_t taken = consume(m_held.data(), m_held.size(), false);
        if (taken >= oldHeld) {
            const size_t giveBack = m_held.size() - taken;
            data -= giveBack;
            length += giveBack;
            m_held.clear();
        } else {
            m_held.eraseFront(taken);
        }
    }
    if (length == 0)
        return;
    const size_t taken = consume(data, length, false);
    m_held.append(data + taken, length - taken);
    Q_ASSERT(m_held.size() <= maxHeldBytes());
}

void Wrapper::finish()
{
    if (!m_held.empty()) {
        const size_t taken = consume(m_held.data(), m_held.size(), true);
        Q_ASSERT(taken == m_held.size());
        Q_UNUSED(taken);
        m_held.clear();
    }
    m_bomChecked = true;
    if (m_inLine) {
        endLine();
    } else if (!m_sawLine) {
        beginLine();
        endLine();
    }
}

void Wrapper::addLine(const char* data, size_t length)
{
    if (!m_bomChecked) {
        m_bomChecked = true;
        if (scan::startsWithBom(data, length)) {
            m_out.append(data, 3);
            data += 3;
            length -= 3;
        }
    }
    beginLine();
    if (length != 0)
        lineText(data, data + length, true, false);
    endLine();
}

size_t Wrapper::consume(const char* data, size_t length, bool eof)
{
    size_t bomLength = 0;
    if (!m_bomChecked) {
        static const char bom[] = "\xEF\xBB\xBF";
        const size_t seen = qMin<size_t>(length, 3);
        const bool prefix = std::memcmp(data, bom, seen) == 0;
        if (prefix && seen < 3 && !eof)
            return 0;
        m_bomChecked = true;
        if (prefix && seen == 3) {
            m_out.append(data, 3);
            bomLength = 3;
        }
    }
    if (m_mode == WrapMode::AfterNChars)
        return bomLength + consumeChars(data + bomLength, length - bomLength, eof);
    if (m_mode == WrapMode::AfterNWords)
        return bomLength + consumeWords(data + bomLength, length - bomLength);
    return bomLength + consumeWholeWords(data + bomLength, length - bomLength, eof);
}

void Wrapper::beginLine()
{
    if (m_inLine)
        return;
    m_inLine = true;
    m_spaces = 0;
    m_column = 0;
    m_inLongWord = false;
    m_afterLongWord = false;
}

void Wrapper::endLine()
{
    // After an overlong word and its space comes an empty last word, which cannot fit.
    if (m_afterLongWord)
        emitLineBreak();
    emitLineBreak();
    m_inLine = false;
    m_sawLine = true;
}

void Wrapper::putText(const char* bytes, size_t count)
{
    if (m_trimLeadingSpaces) {
        while (count != 0 && *bytes == ' ') {
            ++bytes;
            --count;
        }
        if (count == 0)
            return;
        m_trimLeadingSpaces = false;
    }
    m_out.append(bytes, count);
}

// The characters mode over raw text in one pass: plain ASCII is copied 16 bytes at a time
// while the same loads look for line ends and other characters, pieces are cut by counting,
// and only characters of more than one byte are decoded. Gives what the line-by-line path
// gives.
size_t Wrapper::consumeChars(const char* data, size_t length, bool eof)
{
    const size_t n = size_t(m_n);
    const char* p = data;
    const char* const end = data + length;
    // At most three output bytes per input byte (n = 1: a character and CR LF), plus the
    // blocks' overshoot and a final line break.
    char* out = m_out.reserveTail(3 * length + 32);
    while (p < end) {
        if (const std::optional<Position> next = takeLineEnd({p, out})) {
            p = next->in;
            out = next->out;
            continue;
        }
        m_inLine = true;
        if (m_column == n) {
            out = putLineBreak(out);
            m_column = 0;
        }
        const size_t room = qMin(n - m_column, size_t(end - p));
        const size_t plain = scan::copyPlain(p, room, end, out);
        p += plain;
        out += plain;
        m_column += plain;
        if (plain == room || static_cast<unsigned char>(*p) < 0x80)
            continue;
        // A run of characters of more than one byte (a Greek or Cyrillic word), decoded
        // back to back up to the end of the piece.
        bool starved = false;
        do {
            const size_t characterLength = scan::utf8Length(p, size_t(end - p), eof);
            if (characterLength == 0) {
                starved = true; // the rest of the character is in the next piece
                break;
            }
            for (size_t i = 0; i < characterLength; ++i)
                *out++ = p[i];
            p += characterLength;
            ++m_column;
        } while (m_column < n && p < end && static_cast<unsigned char>(*p) >= 0x80);
        if (starved)
            break;
    }
    m_out.commitUpTo(out);
    return size_t(p - data);
}

// The words mode over raw text in one pass: the text is copied 16 bytes at a time with its
// spaces counted on the way, and the n-th space of a line is written as a line break.
size_t Wrapper::consumeWords(const char* data, size_t length)
{
    const size_t n = size_t(m_n);
    const char* p = data;
    const char* const end = data + length;
    // A space becomes CR LF at worst (n = 1): two output bytes per input byte, plus the
    // blocks' overshoot.
    char* out = m_out.reserveTail(2 * length + 32);
    while (p < end) {
        if (const std::optional<Position> next = takeLineEnd({p, out})) {
            p = next->in;
            out = next->out;
            continue;
        }
        m_inLine = true;
        if (m_trimLeadingSpaces) {
            // The spaces that would open the whole output are left out, but still counted.
            if (*p != ' ') {
                m_trimLeadingSpaces = false;
                continue;
            }
            ++p;
            if (++m_spaces == n) {
                out = putLineBreak(out);
                m_spaces = 0;
                m_trimLeadingSpaces = false;
            }
            continue;
        }
        const scan::SpaceCopy copy = scan::copyUntilSpace(p, end, n - m_spaces, out);
        p += copy.copied;
        out += copy.copied;
        if (copy.atSpace) {
            out = putLineBreak(out);
            m_spaces = 0;
            ++p;
        } else {
            m_spaces += copy.spaces;
        }
    }
    m_out.commitUpTo(out);
    return size_t(p - data);
}

// The whole-words mode over raw text. Where the n + 1 bytes after an output line's start are
// plain ASCII without a line end, they are copied in 16-byte blocks that also find out so,
// and the break goes after the last space among them; lines with other characters go
// through the counting path.
size_t Wrapper::consumeWholeWords(const char* data, size_t length, bool eof)
{
    const size_t n = size_t(m_n);
    const char* p = data;
    const char* const end = data + length;
    // A space and a line break per word at worst, an extra break per line, the overshoot.
    const size_t room = 3 * length + 32;
    char* out = m_out.reserveTail(room);
    while (p < end) {
        if (const std::optional<Position> next = takeLineEnd({p, out})) {
            p = next->in;
            out = next->out;
            continue;
        }
        m_inLine = true;
        if (m_inLongWord) {
            // The rest of an overlong word and the space after it, whatever its characters.
            const scan::SpaceCopy copy = scan::copyUntilSpace(p, end, 1, out);
            p += copy.copied;
            out += copy.copied;
            if (copy.atSpace) {
                *out++ = ' ';
                ++p;
                m_inLongWord = false;
                m_afterLongWord = true;
            }
            continue;
        }
        if (m_afterLongWord) {
            out = putLineBreak(out);
            m_afterLongWord = false;
        }
        const size_t available = size_t(end - p);
        const size_t window = qMin(n + 1, available);
        const size_t plain = scan::copyPlain(p, window, end, out);
        if (plain == n + 1) {
            const void* lastSpace = memrchr(p, ' ', n + 1);
            if (!lastSpace) {
                m_inLongWord = true;
                continue;
            }
            const size_t take = size_t(static_cast<const char*>(lastSpace) - p) + 1;
            p += take;
            out += take;
            out = putLineBreak(out);
            continue;
        }
        if (plain < window && (p[plain] == '\r' || p[plain] == '\n')) {
            // The line ends within n characters: the rest of it fits.
            p += plain;
            out += plain;
            continue;
        }
        if (plain == available) {
            if (!eof)
                break; // wait for the rest of the window
            p += plain;
            out += plain;
            continue;
        }
        // A character of more than one byte within the window: this output line is decided
        // by counting characters, then the plain path takes over again.
        m_out.commitUpTo(out);
        bool ascii = false;
        const char* eol = scan::findLineEnd(p, end, ascii);
        const char* before = p;
        p += wholeWordsText(p, eol, eol != end || eof, ascii, true);
        out = m_out.reserveTail(3 * size_t(end - p) + 32);
        if (p == before && !m_inLongWord)
            break; // wait for the rest of the window
    }
    m_out.commitUpTo(out);
    return size_t(p - data);
}

size_t Wrapper::lineText(const char* begin, const char* end, bool final, bool ascii)
{
    switch (m_mode) {
    case WrapMode::AfterNWords:
        return wordsText(begin, end);
    case WrapMode::AfterNChars:
        return charsText(begin, end, final, ascii);
    case WrapMode::AfterNCharsWholeWords:
        return wholeWordsText(begin, end, final, ascii);
    }
    return size_t(end - begin);
}

// Every n-th space of a line becomes the line break; the rest passes unchanged. Spaces are
// single bytes in UTF-8, so no character needs decoding here.
size_t Wrapper::wordsText(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end) {
        size_t found = 0;
        const char* space = scan::findNthSpace(p, end, size_t(m_n) - m_spaces, found);
        if (space == end) {
            putText(p, size_t(end - p));
            m_spaces += found;
            break;
        }
        putText(p, size_t(space - p));
        emitLineBreak();
        m_spaces = 0;
        p = space + 1;
    }
    return size_t(end - begin);
}

// Pieces of exactly n characters; the break after a full piece waits until the line goes
// on, so a line of a multiple of n characters gets no empty line after it. ASCII runs are
// found with one scan and cut by arithmetic; only other characters are decoded one by one.
size_t Wrapper::charsText(const char* begin, const char* end, bool final, bool ascii)
{
    const size_t n = size_t(m_n);
    const char* p = begin;
    const char* asciiEnd = ascii ? end : begin; // [p, asciiEnd) is known to be ASCII
    while (p < end) {
        if (m_column == n) {
            emitLineBreak();
            m_column = 0;
        }
        if (p == asciiEnd) {
            if (static_cast<unsigned char>(*p) >= 0x80) {
                const size_t length = scan::utf8Length(p, size_t(end - p), final);
                if (length == 0)
                    break; // the rest of the character is in the next piece
                m_out.append(p, length);
                p += length;
                asciiEnd = p;
                ++m_column;
                continue;
            }
            asciiEnd = p + scan::asciiPrefix(p, size_t(end - p));
        }
        const size_t take = qMin(n - m_column, size_t(asciiEnd - p));
        m_out.append(p, take);
        p += take;
        m_column += take;
    }
    return size_t(p - begin);
}

// Each output line is decided at once from the n + 1 characters that follow its start: a
// line that ends within n characters fits whole; otherwise the break follows the last space
// among them, and without one the first word is longer than n and stands on a line of its
// own with the space after it.
size_t Wrapper::wholeWordsText(const char* begin, const char* end, bool final, bool ascii,
                               bool untilBreak)
{
    const size_t n = size_t(m_n);
    const char* p = begin;
    const char* asciiEnd = ascii ? end : begin; // [p, asciiEnd) is ASCII when p < asciiEnd
    while (p < end) {
        if (m_inLongWord) {
            const void* space = std::memchr(p, ' ', size_t(end - p));
            if (!space) {
                m_out.append(p, size_t(end - p));
                p = end;
                break;
            }
            const char* afterSpace = static_cast<const char*>(space) + 1;
            m_out.append(p, size_t(afterSpace - p));
            p = afterSpace;
            m_inLongWord = false;
            m_afterLongWord = true;
            continue;
        }
        if (m_afterLongWord) {
            // The line holding an overlong word is full: the next word starts a new one.
            emitLineBreak();
            m_afterLongWord = false;
        }
        const size_t available = size_t(end - p);
        if (final && available <= n) {
            m_out.append(p, available);
            p = end;
            break;
        }
        // The window of n + 1 characters.
        if (asciiEnd <= p)
            asciiEnd = p + scan::asciiPrefix(p, available);
        const char* windowEnd;
        if (size_t(asciiEnd - p) > n) {
            windowEnd = p + n + 1;
        } else {
            size_t count = 0;
            bool starved = false;
            windowEnd = scan::skipChars(p, end, n + 1, final, count, starved);
            if (count < n + 1) {
                if (!final)
                    break; // wait for the rest of the window
                m_out.append(p, available);
                p = end;
                break;
            }
        }
        const void* lastSpace = memrchr(p, ' ', size_t(windowEnd - p));
        if (!lastSpace) {
            m_inLongWord = true;
            if (untilBreak)
                break;
            continue;
        }
        const char* afterSpace = static_cast<const char*>(lastSpace) + 1;
        m_out.append(p, size_t(afterSpace - p));
        emitLineBreak();
        p = afterSpace;
        if (untilBreak)
            break;
    }
    return size_t(p - begin);
}

} // namespace ostravel
