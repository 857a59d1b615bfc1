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

    // Only reads its state on the way through plain text: it runs at every stop of the wrap
    // loops.
    Step at(char c)
    {
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                return PairedLineFeed;
        }
        if (c == '\r') {
            m_afterCr = true;
            return LineEnd;
        }
        return c == '\n' ? LineEnd : Text;
    }

private:
    bool m_afterCr = false;
};

} // namespace ostravel
