#pragma once

#include <cstddef>

#include "bytebuffer.h"
#include "lineends.h"
#include "wrapmode.h"
#include "wrapstate.h"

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
    // Throws std::invalid_argument when n is outside 1 ... 32767. The steps run built for
    // the fastest instruction set the processor has, unless target names another it has.
    Wrapper(WrapMode mode, int n, LineBreak lineBreak = LineBreak::CrLf,
            WrapTarget target = bestWrapTarget());

    // Before the first feed: the text to come follows a line end of a text whose start went
    // through another wrapper, so it has no byte-order mark and no leading spaces to trim,
    // and nothing at all is no line. Lets a long text be wrapped in blocks cut after line
    // ends, each by a wrapper of its own.
    void startAfterLineEnd();

    void feed(const char* data, size_t length);
    void finish();

    // The output so far; the caller may clear() it after taking the bytes.
    ByteBuffer& output() { return m_state.out; }

    // Bound on the bytes held back between feeds.
    size_t maxHeldBytes() const { return 4 * (m_state.n + 1) + 8; }

private:
    size_t consume(const char* data, size_t length, bool eof);

    const WrapMode m_mode;
    const WrapSteps* m_steps;
    WrapState m_state;
    ByteBuffer m_held;
    bool m_bomChecked = false;
};

} // namespace ostravel
