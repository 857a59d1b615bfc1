/*
 * Reads a file as a list of lines and writes bytes to a file atomically. ReadTextLines reads 64
 * KiB at a time. The LineEnds state is kept across reads and classifies each byte that starts a
 * segment. A run of text up to the next CR or LF is appended in one step.
 */
#include "textfile.h"

#include <memory>

#include "atomicfile.h"
#include "inputfile.h"
#include "lineends.h"
#include "textscan.h"

namespace ostravel {

QByteArrayList ReadTextLines(const QString& path)
{
    InputFile file(path);
    QByteArrayList lines;
    QByteArray line;
    bool inLine = false;
    LineEnds lineEnds;
    const size_t capacity = 1 << 16;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    while (const size_t got = file.read(buffer.get(), capacity)) {
        const char* p = buffer.get();
        const char* const end = p + got;
        while (p < end) {
            switch (lineEnds.at(*p)) {
            case LineEnds::LineEnd:
                lines.append(line);
                line.clear();
                inLine = false;
                [[fallthrough]];
            case LineEnds::PairedLineFeed:
                ++p;
                continue;
            case LineEnds::Text:
                break;
            }
            const char* eol = scan::findLineEnd(p, end);
            line.append(p, eol - p);
            inLine = true;
            p = eol;
        }
    }
    // Adds a last line that has no line end after it, or the one empty line of an empty file:
    // "a\n" and "a" both give ["a"], and "" gives [""].
    if (inLine || lines.isEmpty())
        lines.append(line);
    return lines;
}

void WriteTextFile(const QByteArray& text, const QString& path)
{
    AtomicFile file(path);
    file.write(text.constData(), size_t(text.size()));
    file.commit();
}

} // namespace ostravel
