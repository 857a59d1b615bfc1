#include "textfile.h"

#include <memory>

#include "atomicfile.h"
#include "inputfile.h"
#include "linesplitter.h"

namespace ostravel {

QByteArrayList ReadTextLines(const QString& path)
{
    InputFile file(path);
    QByteArrayList lines;
    QByteArray line;
    bool inLine = false;
    LineSplitter splitter;
    const size_t capacity = 1 << 16;
    std::unique_ptr<char[]> buffer(new char[capacity]);
    for (;;) {
        const size_t got = file.read(buffer.get(), capacity);
        splitter.split(
            buffer.get(), got, got == 0,
            [&](const char* begin, const char* end, bool, bool) {
                line.append(begin, end - begin);
                inLine = true;
                return size_t(end - begin);
            },
            [&] {
                lines.append(line);
                line.clear();
                inLine = false;
            });
        if (got == 0)
            break;
    }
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
