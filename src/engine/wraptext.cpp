#include "wraptext.h"

#include "wrapper.h"

namespace ostravel {

QByteArray WrapText(WrapMode mode, int n, const QByteArrayList& lines, const LineProgress& progress)
{
    Wrapper wrapper(mode, n);
    const qsizetype last = lines.size() - 1;
    for (qsizetype k = 0; k <= last; ++k) {
        if (progress) {
            // The words mode counts the current line as done; the others count the lines
            // before it, and a single line is all done.
            double percent;
            if (mode == WrapMode::AfterNWords)
                percent = double(k + 1) / double(last + 1) * 100.0;
            else
                percent = last == 0 ? 100.0 : double(k) / double(last) * 100.0;
            progress(percent);
        }
        const QByteArray& line = lines.at(k);
        wrapper.feed(line.constData(), size_t(line.size()));
        wrapper.feed("\n", 1);
    }
    if (!lines.isEmpty())
        wrapper.finish();
    const ByteBuffer& out = wrapper.output();
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace ostravel
