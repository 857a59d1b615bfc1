#include "cli/shellquote.h"

#include "engine/pathbytes.h"
#include "engine/textscan.h"

namespace ostravel {

namespace {

// The length of the character at p, and whether it is one a terminal must not be sent: a
// byte that is not part of valid UTF-8, or a control character.
struct Character
{
    size_t length;
    bool unprintable;
};

Character characterAt(const char* p, const char* end)
{
    const auto byte = static_cast<unsigned char>(*p);
    const size_t length = scan::utf8Length(p, size_t(end - p), true);
    if (length == 1)
        return {1, byte < 0x20 || byte >= 0x7F};
    // U+0080 ... U+009F, the C1 controls, are C2 80 ... C2 9F.
    return {length, length == 2 && byte == 0xC2 && static_cast<unsigned char>(p[1]) <= 0x9F};
}

void appendEscape(QByteArray& out, unsigned char byte)
{
    static const char letters[] = "abtnvfr"; // \a (7) to \r (13)
    out += '\\';
    if (byte >= 7 && byte <= 13) {
        out += letters[byte - 7];
        return;
    }
    out += char('0' + (byte >> 6));
    out += char('0' + ((byte >> 3) & 7));
    out += char('0' + (byte & 7));
}

} // namespace

bool needsQuoting(QByteArrayView name)
{
    const char* p = name.data();
    const char* const end = p + name.size();
    while (p < end) {
        const Character c = characterAt(p, end);
        if (c.unprintable)
            return true;
        p += c.length;
    }
    return false;
}

QByteArray shellEscaped(QByteArrayView name)
{
    // Printable runs go between single quotes, unprintable ones into $'...' with C escapes,
    // and a single quote is written '\'' (close, escaped quote, reopen).
    QByteArray out("'");
    bool inEscapes = false;
    const char* p = name.data();
    const char* const end = p + name.size();
    while (p < end) {
        const Character c = characterAt(p, end);
        if (c.unprintable) {
            if (!inEscapes)
                out += "'$'";
            inEscapes = true;
            for (size_t i = 0; i < c.length; ++i)
                appendEscape(out, static_cast<unsigned char>(p[i]));
        } else if (*p == '\'') {
            out += "'\\''";
            inEscapes = false;
        } else {
            if (inEscapes)
                out += "''";
            inEscapes = false;
            out.append(p, qsizetype(c.length));
        }
        p += c.length;
    }
    out += '\'';
    return out;
}

QString quotedName(const QString& path)
{
    const QByteArray bytes = pathToBytes(path);
    return QString::fromUtf8(needsQuoting(bytes) ? shellEscaped(bytes) : bytes);
}

} // namespace ostravel
