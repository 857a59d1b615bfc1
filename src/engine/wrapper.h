#pragma once

#include <cstddef>
#include <optional>

#include "bytebuffer.h"
#include "lineends.h"
#include "wrapmode.h"

namespace ostravel {

// The streaming wrap core, where each of the three modes is coded: text goes in a piece at a
// time, in any piece sizes, and wrapped text comes out as soon as it is decided, every line
// ended by CR LF (or by LF alone when asked). Lines end at CR LF, LF or a lone CR (LineEnds); an
// empty stream is one empty line, and a line end at the very end adds no further line. A UTF-8
// byte-order mark at the very start passes to the output first and is not counted. Besides the
// output not yet drained it holds at most maxHeldBytes(): a character cut by the end of a piece, or
// in the whole-words mode the n + 1 characters that decide where an output line breaks.
class Wrapper
{
public:
    // Throws std::invalid_argument when n is outside 1 ... 32767.
    Wrapper(WrapMode mode, int n, LineBreak lineBreak = LineBreak::CrLf);

    // Before the first feed: the text to come follows a line end of a text whose start went
    // through another wrapper, so it has no byte-order mark and no leading spaces to trim,
    // and nothing at all is no line. Lets a long text be wrapped in blocks cut after line
    // ends, each by a wrapper of its own.
    void startAfterLineEnd();

    void feed(const char* data, size_t length);
    void finish();

    // The output so far; the caller may clear() it after taking the bytes.
    ByteBuffer& output() { return m_out; }

    // Bound on the bytes held back between feeds.
    size_t maxHeldBytes() const { return 4 * (size_t(m_n) + 1) + 8; }

private:
    size_t consume(const char* data, size_t length, bool eof);
    // Where the mode steps stand: the next input byte and the next output byte. Passed by
    // value, so the loops keep both in registers.
    struct Position
    {
        const char* in;
        char* out;
    };
    // Past a line end at the input, or past the LF that pairs with a CR ending the line
    // before; nothing when the input holds neither. Inline: it runs at every stop of the
    // mode steps' loops.
    std::optional<Position> takeLineEnd(Position at)
    {
        switch (m_lineEnds.at(*at.in)) {
        case LineEnds::Text:
            return std::nullopt;
        case LineEnds::LineEnd:
            return Position{at.in + 1, closeLine(at.out)};
        case LineEnds::PairedLineFeed:
            break;
        }
        return Position{at.in + 1, at.out};
    }
    // Ends the output of an input line, and the next input line starts afresh.
    char* closeLine(char* out)
    {
        // After an overlong word and its space comes an empty last word, which cannot fit.
        if (m_afterLongWord)
            out = putLineBreak(out);
        out = putLineBreak(out);
        m_trimLeadingSpaces = false;
        m_inLine = false;
        m_sawLine = true;
        m_spaces = 0;
        m_column = 0;
        m_inLongWord = false;
        m_afterLongWord = false;
        return out;
    }
    // One step per mode, over raw text: each takes what it can of [data, data + length) and
    // returns how many bytes it used; the rest comes back with the next piece. eof: nothing
    // follows.
    template <class TextStep>
    size_t eachLine(const char* data, size_t length, size_t outPerIn, TextStep&& textStep);
    size_t wordsStep(const char* data, size_t length);
    size_t charsStep(const char* data, size_t length, bool eof);
    size_t wholeWordsStep(const char* data, size_t length, bool eof);

    // Writes two bytes either way (room for them is always reserved) and keeps one for LF,
    // so the loops carry no branch for the choice.
    char* putLineBreak(char* out) const
    {
        out[0] = m_breakFirst;
        out[1] = '\n';
        return out + m_breakLength;
    }

    const WrapMode m_mode;
    const int m_n;
    const char m_breakFirst;
    const size_t m_breakLength;
    ByteBuffer m_out;
    ByteBuffer m_held;
    LineEnds m_lineEnds;

    bool m_bomChecked = false;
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
