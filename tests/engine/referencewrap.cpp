/*
 * Builds wrapped output in the most direct form, as a yardstick for the engine.
 * referenceSplitLines cuts raw text into lines at any line end. referenceWrap takes those lines,
 * sets aside a leading UTF-8 byte-order mark, and wraps each line under one of three modes. It
 * ends every output line with CR LF and returns the mark followed by the output. Widths in the
 * character modes count UTF-8 characters as measured by scan::utf8Length, not bytes.
 */
#include "referencewrap.h"

#include <vector>

#include "engine/textscan.h"

using ostravel::WrapMode;

namespace {

// Each piece spans the byte count utf8Length gives from its start, so a two-byte "é" is one piece.
std::vector<QByteArray> characters(const QByteArray& text)
{
    std::vector<QByteArray> result;
    qsizetype i = 0;
    while (i < text.size()) {
        const size_t length =
            ostravel::scan::utf8Length(text.constData() + i, size_t(text.size() - i), true);
        result.push_back(text.mid(i, qsizetype(length)));
        i += qsizetype(length);
    }
    return result;
}

qsizetype characterCount(const QByteArray& text)
{
    return qsizetype(characters(text).size());
}

} // namespace

QByteArray referenceWrap(WrapMode mode, int n, QByteArrayList lines)
{
    if (lines.isEmpty())
        return {};
    QByteArray bom;
    // Only the first line can carry the mark; it is taken off before wrapping so it is neither
    // split nor counted.
    if (lines.first().startsWith("\xEF\xBB\xBF")) {
        bom = lines.first().left(3);
        lines.first().remove(0, 3);
    }
    QByteArray out;
    for (const QByteArray& line : lines) {
        if (line.isEmpty()) {
            out += "\r\n";
            continue;
        }
        if (mode == WrapMode::AfterNWords) {
            // Splitting at single spaces makes two spaces yield an empty word between them. With
            // n=2, "a b c" gives "a b\r\nc\r\n".
            const QByteArrayList words = line.split(' ');
            const qsizetype last = words.size() - 1;
            for (qsizetype m = 0; m <= last; ++m) {
                out += words[m];
                out += ((m + 1) % n == 0 || m == last) ? "\r\n" : " ";
            }
            // These trims act on all output so far, removing spaces only at the very start and
            // very end of out.
            while (out.startsWith(' '))
                out.remove(0, 1);
            while (out.endsWith(' '))
                out.chop(1);
        } else if (mode == WrapMode::AfterNChars) {
            const std::vector<QByteArray> chars = characters(line);
            const size_t length = chars.size();
            // Counting c from 1 makes c % n == 0 mark every n-th character. With n=3, "abcde"
            // gives "abc\r\nde\r\n".
            for (size_t c = 1; c <= length; ++c) {
                out += chars[c - 1];
                if (c % size_t(n) == 0 || c == length)
                    out += "\r\n";
            }
        } else {
            const QByteArrayList words = line.split(' ');
            const qsizetype last = words.size() - 1;
            qsizetype current = 0; // characters on the output line, each word with its space
            // A word after the first moves to a new line when it would push current past n; the
            // first word stays even if longer. With n=5, "ab cd ef" gives "ab cd \r\nef\r\n":
            // current reaches 3, then 6, and 6+2 > 5 breaks.
            for (qsizetype m = 0; m <= last; ++m) {
                const qsizetype length = characterCount(words[m]);
                const bool fits = current + length <= n;
                if (m < last) {
                    if (m > 0 && !fits) {
                        out += "\r\n" + words[m] + " ";
                        // The new line starts with this word and its space.
                        current = length + 1;
                    } else {
                        out += words[m] + " ";
                        current += length + 1;
                    }
                } else {
                    if (m > 0 && !fits)
                        out += "\r\n" + words[m] + "\r\n";
                    else
                        out += words[m] + "\r\n";
                    current = 0;
                }
            }
        }
    }
    return bom + out;
}

QByteArrayList referenceSplitLines(const QByteArray& text)
{
    QByteArrayList lines;
    QByteArray line;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.append(line);
            line.clear();
            // open records whether the line being built has any bytes since the last line end.
            open = false;
            // A CR directly followed by LF is one line end, so the LF is skipped.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    // A final line without a line end is kept, while "a\n" yields only "a". An empty text yields
    // one empty line.
    if (open || lines.isEmpty())
        lines.append(line);
    return lines;
}
