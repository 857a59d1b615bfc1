#pragma once

#include <cstddef>

#include "textscan.h"

namespace ostravel {

// Cuts a byte stream into lines at CR LF, LF or a lone CR, one piece at a time. A CR that
// ends one piece and an LF that starts the next are one line end.
class LineSplitter
{
public:
    // Calls text(begin, end, final, ascii) for each non-empty run of a line's bytes; it
    // returns how many of them it took, and taking fewer stops the split there (the caller
    // keeps the rest and offers it again with more bytes). final is true when no more bytes
    // of that line follow; ascii is true when every byte of the run is below 0x80. Calls lineEnd()
    // at every line end. Returns the number of bytes taken.
    template <class Text, class LineEnd>
    size_t split(const char* data, size_t length, bool eof, Text&& text, LineEnd&& lineEnd)
    {
        const char* p = data;
        const char* const end = data + length;
        while (p < end) {
            if (m_skipLineFeed) {
                m_skipLineFeed = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            bool ascii = true;
            const char* eol = scan::findLineEnd(p, end, ascii);
            if (eol != p) {
                const size_t taken = text(p, eol, eol != end || eof, ascii);
                p += taken;
                if (p != eol)
                    return size_t(p - data);
            }
            if (eol == end)
                break;
            lineEnd();
            p = eol + 1;
            if (*eol == '\r') {
                if (p == end)
                    m_skipLineFeed = true;
                else if (*p == '\n')
                    ++p;
            }
        }
        return size_t(p - data);
    }

private:
    bool m_skipLineFeed = false;
};

} // namespace ostravel
