#pragma once

#include <cstddef>
#include <optional>

#include "bytebuffer.h"
#include "wrapmode.h"

namespace ostravel {

// The streaming wrap core. Text goes in a piece at a time, in any piece sizes, and wrapped
// text with CR LF line ends comes out as soon as it is decided. Besides the output not yet
// drained it holds at most a few bytes, plus, in the whole-words mode, the start of a word
// that may still fit on the line (at most n characters).
//
// Two ways to feed it, not to be mixed on one object:
//  - feed()/finish(): raw text, cut into lines at CR LF, LF or a lone CR; an empty stream
//    is one empty line, and a line end at the very end adds no further line;
//  - addLine(): one whole line at a time, without its line end.
// A UTF-8 byte-order mark at the very start passes to the output first and is not counted.
class Wrapper
{
public:
    // Throws std::invalid_argument when n is outside 1 ... 32767.
    Wrapper(WrapMode mode, int n);

    void feed(const char* data, size_t length);
    void finish();
    void addLine(const char* data, size_t length);

    // The output so far; the caller may clear() it after taking the bytes.
    ByteBuffer& output() { return m_out; }

    // Bound on the bytes held back between feeds.
    size_t maxHeldBytes() const { return 4 * (size_t(m_n) + 1) + 8; }

private:
    size_t consume(const char* data, size_t length, bool eof);
    // Where the raw readers stand: the next input byte and the next output byte. Passed by
    // value, so the loops keep both in registers.
    struct Position
    {
        const char* in;
        char* out;
    };
    // Past a line end at the input, or the LF that pairs with a CR ending the previous piece;
    // nothing when the input holds neither. The raw readers of all three modes cut lines
    // this way: CR LF, LF or a lone CR. A line end closes the output line (after an overlong
    // word's line also the empty one its empty last word makes) and the next line starts
    // afresh. Inline: it runs at every stop of the readers' loops.
    std::optional<Position> takeLineEnd(Position at)
    {
        if (m_skipLineFeed) {
            m_skipLineFeed = false;
            if (*at.in == '\n')
                return Position{at.in + 1, at.out};
        }
        if (*at.in != '\r' && *at.in != '\n')
            return std::nullopt;
        if (m_afterLongWord)
            at.out = putLineBreak(at.out);
        at.out = putLineBreak(at.out);
        m_skipLineFeed = *at.in == '\r';
        m_trimLeadingSpaces = false;
        m_inLine = false;
        m_sawLine = true;
        m_spaces = 0;
        m_column = 0;
        m_inLongWord = false;
        m_afterLongWord = false;
        return Position{at.in + 1, at.out};
    }
    size_t consumeChars(const char* data, size_t length, bool eof);
    size_t consumeWords(const char* data, size_t length);
    size_t consumeWholeWords(const char* data, size_t length, bool eof);
    // Each takes the bytes of one line, or the part of it at hand, and returns how many it
    // used; final: no more bytes of this line follow; ascii: all bytes are below 0x80;
    // untilBreak: stop after the first output line decided.
    size_t lineText(const char* begin, const char* end, bool final, bool ascii);
    size_t wordsText(const char* begin, const char* end);
    size_t charsText(const char* begin, const char* end, bool final, bool ascii);
    size_t wholeWordsText(const char* begin, const char* end, bool final, bool ascii,
                          bool untilBreak = false);
    void beginLine();
    void endLine();

    void putText(const char* bytes, size_t count);
    static char* putLineBreak(char* out)
    {
        out[0] = '\r';
        out[1] = '\n';
        return out + 2;
    }
    void emitLineBreak()
    {
        m_trimLeadingSpaces = false;
        m_out.appendCrLf();
    }

    const WrapMode m_mode;
    const int m_n;
    ByteBuffer m_out;
    ByteBuffer m_held;

    bool m_bomChecked = false;
    bool m_skipLineFeed = false; // the raw readers cut their own lines
    bool m_inLine = false;
    bool m_sawLine = false;
    // The words mode trims spaces off the start of the whole output.
    bool m_trimLeadingSpaces;

    // Per line: spaces since the last break (words), characters on the output line
    // (chars), and whether an overlong first word is being copied or was just placed
    // (whole words).
    size_t m_spaces = 0;
    size_t m_column = 0;
    bool m_inLongWord = false;
    bool m_afterLongWord = false;
};

} // namespace ostravel
