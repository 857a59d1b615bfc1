/*
 * Wraps a stream fed in pieces of any size, using the mode step chosen for the target processor.
 * feed() first joins bytes held back from the last piece with new ones, then reads the rest in
 * place and holds whatever consume() leaves. finish() drains the held bytes with eof set and
 * closes the last line. consume() passes a leading byte-order mark straight to the output, then
 * dispatches by mode.
 */
#include "wrapper.h"

#include <cstring>

#include <QtGlobal>

#include <stdexcept>

namespace ostravel {

Wrapper::Wrapper(WrapMode mode, int n, LineBreak lineBreak, WrapTarget target)
    : m_mode(mode), m_steps(&wrapSteps(target))
{
    checkWrapWidth(n);
    if (!hasWrapTarget(target))
        throw std::invalid_argument("this processor cannot run the wrap core built for that "
                                    "instruction set");
    m_state.n = size_t(n);
    // putLineBreak writes breakFirst and LF, then advances by breakLength: 2 for CR LF, 1 for LF
    // alone.
    m_state.breakFirst = lineBreak == LineBreak::CrLf ? '\r' : '\n';
    m_state.breakLength = lineBreak == LineBreak::CrLf ? 2 : 1;
    m_state.trimLeadingSpaces = mode == WrapMode::AfterNWords;
}

void Wrapper::startAfterLineEnd()
{
    m_bomChecked = true;
    m_state.trimLeadingSpaces = false;
    m_state.sawLine = true;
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
        // The step got past every held byte, so the new bytes it did not use go back to data
        // rather than staying held. Example: 2 held bytes topped up by 10, with 8 taken, gives 4
        // back.
        if (taken >= oldHeld) {
            const size_t giveBack = m_held.size() - taken;
            data -= giveBack;
            length += giveBack;
            m_held.clear();
        } else {
            // The step is still inside the held bytes, so the used ones are dropped and more are
            // topped up.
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
        // With eof true each step must take every byte, so nothing stays held.
        const size_t taken = consume(m_held.data(), m_held.size(), true);
        Q_ASSERT(taken == m_held.size());
        Q_UNUSED(taken);
        m_held.clear();
    }
    m_bomChecked = true;
    // The last line needs no line end of its own; an empty stream is one empty line.
    if (m_state.inLine || !m_state.sawLine)
        m_state.out.commitUpTo(m_steps->closeLine(m_state, m_state.out.reserveTail(4)));
}

size_t Wrapper::consume(const char* data, size_t length, bool eof)
{
    size_t bomLength = 0;
    if (!m_bomChecked) {
        static const char bom[] = "\xEF\xBB\xBF";
        const size_t seen = qMin<size_t>(length, 3);
        const bool prefix = std::memcmp(data, bom, seen) == 0;
        // One or two bytes that could still start a byte-order mark wait for more input; at eof
        // they are treated as text.
        if (prefix && seen < 3 && !eof)
            return 0;
        m_bomChecked = true;
        if (prefix && seen == 3) {
            m_state.out.append(data, 3);
            bomLength = 3;
        }
    }
    data += bomLength;
    length -= bomLength;
    switch (m_mode) {
    case WrapMode::AfterNWords:
        return bomLength + m_steps->words(m_state, data, length);
    case WrapMode::AfterNChars:
        return bomLength + m_steps->chars(m_state, data, length, eof);
    case WrapMode::AfterNCharsWholeWords:
        return bomLength + m_steps->wholeWords(m_state, data, length, eof);
    }
    Q_UNREACHABLE();
}

} // namespace ostravel
