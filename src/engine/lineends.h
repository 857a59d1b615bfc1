#pragma once

namespace ostravel {

// What ends every output line: CR LF, as the window always writes, or LF alone, which a
// command line on Linux may ask for.
enum class LineBreak {
    CrLf,
    Lf,
};

// The one rule for where a line ends: at CR LF, at LF or at a lone CR. Asked about the byte
// where a scan for CR and LF stopped, and then about the byte right after a CR, it keeps that
// CR in mind across pieces, so a CR that ends one piece and an LF that starts the next are
// one line end.
class LineEnds
{
public:
    enum Step {
        Text,           // not a line end
        LineEnd,        // a line ends here
        PairedLineFeed, // the LF of a CR LF whose CR has already ended the line
    };

    Step at(char c)
    {
        const bool afterCr = m_afterCr;
        m_afterCr = c == '\r';
        if (c == '\n')
            return afterCr ? PairedLineFeed : LineEnd;
        return m_afterCr ? LineEnd : Text;
    }

private:
    bool m_afterCr = false;
};

} // namespace ostravel
