/*
 * Scans bytes with scan::utf8Length for those that cannot be decoded, decodes the valid runs
 * between them with QString::fromUtf8, and turns each such byte into kEscapeBase plus its value;
 * pathToBytes walks a string the other way.
 */
#include "engine/pathbytes.h"

#include "engine/textscan.h"

namespace ostravel {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // + the byte, from 0x80 up

// Where the first byte of [p, end) that is not part of valid UTF-8 stands, or end.
const char* firstUndecodable(const char* p, const char* end)
{
    while (p < end) {
        if (static_cast<unsigned char>(*p) < 0x80) {
            ++p;
            continue;
        }
        // A length of 1 for a byte at 0x80 or above is taken to mean that it starts no valid
        // sequence.
        const size_t length = scan::utf8Length(p, size_t(end - p), true);
        if (length == 1)
            return p;
        p += length;
    }
    return end;
}

bool isEscape(QStringView path, qsizetype i)
{
    const char16_t unit = path[i].unicode();
    // A unit right after a high surrogate is the low half of a real pair and stays text: U+DC80
    // after U+D83D is part of one character.
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF &&
           (i == 0 || !path[i - 1].isHighSurrogate());
}

} // namespace

bool isUtf8(QByteArrayView bytes)
{
    const char* end = bytes.data() + bytes.size();
    return firstUndecodable(bytes.data(), end) == end;
}

QString pathFromBytes(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    const char* bad = firstUndecodable(p, end);
    // With no bad byte, the whole input decodes in one call.
    if (bad == end)
        return QString::fromUtf8(bytes);
    QString path;
    path.reserve(bytes.size());
    while (p < end) {
        path.append(QString::fromUtf8(p, bad - p));
        if (bad == end)
            break;
        // For example, byte 0xE9 outside valid UTF-8 becomes U+DCE9.
        path.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(*bad))));
        p = bad + 1;
        bad = firstUndecodable(p, end);
    }
    return path;
}

QByteArray pathToBytes(QStringView path)
{
    qsizetype from = 0;
    QByteArray bytes;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!isEscape(path, i))
            continue;
        bytes += path.sliced(from, i - from).toUtf8();
        // Subtracting kEscapeBase gives back the byte: U+DCE9 becomes 0xE9.
        bytes += char(path[i].unicode() - kEscapeBase);
        from = i + 1;
    }
    // With no escape seen, the whole string converts at once.
    if (from == 0)
        return path.toUtf8();
    bytes += path.sliced(from).toUtf8();
    return bytes;
}

} // namespace ostravel
