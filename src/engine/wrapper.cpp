#include "wrapper.h"

#include <cstring>

#include <QtGlobal>

#include "textscan.h"

namespace ostravel {

Wrapper::Wrapper(WrapMode mode, int n, LineBreak lineBreak)
    : m_mode(mode), m_n(n), m_breakFirst(lineBreak == LineBreak::CrLf ? '\r' : '\n'),
      m_breakLength(lineBreak == LineBreak::CrLf ? 2 : 1),
      m_trimLeadingSpaces(mode == WrapMode::AfterNWords)
{
    checkWrapWidth(n);
}

void Wrapper::startAfterLineEnd()
{
    m_bomChecked = true;
    m_trimLeadingSpaces = false;
    m_sawLine = true;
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
    // The last line needs no line end of its own; an empty stream is one empty line.
    if (m_inLine || !m_sawLine)
        m_out.commitUpTo(closeLine(m_out.reserveTail(4)));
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
    data += bomLength;
    length -= bomLength;
    switch (m_mode) {
    case WrapMode::AfterNWords:
        return bomLength + wordsStep(data, length);
    case WrapMode::AfterNChars:
        return bomLength + charsStep(data, length, eof);
    case WrapMode::AfterNCharsWholeWords:
        return bomLength + wholeWordsStep(data, length, eof);
    }
    Q_UNREACHABLE();
}

// The loop every mode step runs over raw text: line ends are taken here, and text of a line
// goes to textStep(at, end), which moves at past what it used and returns false to stop
// there and wait for more bytes. outPerIn bounds the output bytes per input byte, the room
// reserved with the blocks' overshoot and a line's close.
template <class TextStep>
size_t Wrapper::eachLine(const char* data, size_t length, size_t outPerIn, TextStep&& textStep)
{
    Position at{data, m_out.reserveTail(outPerIn * length + 32)};
    const char* const end = data + length;
    while (at.in < end) {
        if (const std::optional<Position> next = takeLineEnd(at)) {
            at = *next;
            continue;
        }
        m_inLine = true;
        if (!textStep(at, end))
            break;
    }
    m_out.commitUpTo(at.out);
    return size_t(at.in - data);
}

// Every n-th space of a line becomes the line break; the rest passes unchanged. Spaces are
// single bytes in UTF-8, so nothing is decoded: the text is copied 16 bytes at a time with
// its spaces counted on the way. A space becomes CR LF at worst (n = 1).
size_t Wrapper::wordsStep(const char* data, size_t length)
{
    const size_t n = size_t(m_n);
    return eachLine(data, length, 2, [&](Position& at, const char* end) {
        if (m_trimLeadingSpaces) {
            // The spaces that would open the whole output are left out, but still counted.
            if (*at.in != ' ') {
                m_trimLeadingSpaces = false;
                return true;
            }
            ++at.in;
            if (++m_spaces == n) {
                at.out = putLineBreak(at.out);
                m_spaces = 0;
                m_trimLeadingSpaces = false;
            }
            return true;
        }
        const scan::SpaceCopy copy = scan::copyUntilSpace(at.in, end, n - m_spaces, at.out);
        at.in += copy.copied;
        at.out += copy.copied;
        if (copy.atSpace) {
            at.out = putLineBreak(at.out);
            m_spaces = 0;
            ++at.in;
        } else {
            m_spaces += copy.spaces;
        }
        return true;
    });
}

// Pieces of exactly n characters; the break after a full piece waits until the line goes
// on, so a line of a multiple of n characters gets no empty line after it. A character and
// CR LF per input byte at worst (n = 1).
size_t Wrapper::charsStep(const char* data, size_t length, bool eof)
{
    const size_t n = size_t(m_n);
    return eachLine(data, length, 3, [&](Position& at, const char* end) {
        if (m_column == n) {
            at.out = putLineBreak(at.out);
            m_column = 0;
        }
        const scan::CharCopy piece = scan::copyChars(at.in, end, n - m_column, eof, at.out);
        at.in += piece.bytes;
        at.out += piece.bytes;
        m_column += piece.chars;
        return !piece.starved; // the rest of the character is in the next piece
    });
}

// Each output line is decided at once from the n + 1 characters that follow its start: a
// line that ends within n characters fits whole; otherwise the break follows the last space
// among them, and without one the first word is longer than n and stands on a line of its
// own with the space after it. The n + 1 characters are copied out as they are counted, so
// that the common case, a break near their end, costs one pass. A space and a line break
// per word at worst, and an extra break per line.
size_t Wrapper::wholeWordsStep(const char* data, size_t length, bool eof)
{
    const size_t n = size_t(m_n);
    return eachLine(data, length, 3, [&](Position& at, const char* end) {
        if (m_inLongWord) {
            // The rest of an overlong word and the space after it, whatever its characters.
            const scan::SpaceCopy copy = scan::copyUntilSpace(at.in, end, 1, at.out);
            at.in += copy.copied;
            at.out += copy.copied;
            if (copy.atSpace) {
                *at.out++ = ' ';
                ++at.in;
                m_inLongWord = false;
                m_afterLongWord = true;
            }
            return true;
        }
        if (m_afterLongWord) {
            // The line holding an overlong word is full: the next word starts a new one.
            at.out = putLineBreak(at.out);
            m_afterLongWord = false;
        }
        const scan::CharCopy window = scan::copyChars(at.in, end, n + 1, eof, at.out);
        if (window.chars == n + 1) {
            const void* lastSpace = memrchr(at.in, ' ', window.bytes);
            if (!lastSpace) {
                m_inLongWord = true;
                return true;
            }
            const size_t take = size_t(static_cast<const char*>(lastSpace) - at.in) + 1;
            at.in += take;
            at.out = putLineBreak(at.out + take);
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

} // namespace ostravel
