#include "filepipeline.h"

#include <algorithm>
#include <memory>

#include "atomicfile.h"
#include "inputfile.h"
#include "wrapper.h"

namespace ostravel {

namespace {
constexpr size_t kChunk = size_t(1) << 20;
}

void wrapStream(const ReadBytes& read, const WriteBytes& write, WrapMode mode, int n,
                size_t bufferSize, const std::function<void(qint64 bytesRead)>& progress,
                LineBreak lineBreak)
{
    Wrapper wrapper(mode, n, lineBreak);
    std::unique_ptr<char[]> buffer(new char[bufferSize]);
    ByteBuffer& wrapped = wrapper.output();
    qint64 done = 0;
    for (;;) {
        const size_t got = read(buffer.get(), bufferSize);
        if (got == 0)
            break;
        wrapper.feed(buffer.get(), got);
        write(wrapped.data(), wrapped.size());
        wrapped.clear();
        done += qint64(got);
        if (progress)
            progress(done);
    }
    wrapper.finish();
    write(wrapped.data(), wrapped.size());
    wrapped.clear();
}

void wrapFile(const QString& input, const QString& output, WrapMode mode, int n,
              const ByteProgress& progress, LineBreak lineBreak)
{
    checkWrapWidth(n);
    InputFile in(input);
    AtomicFile out(output);
    const qint64 size = in.size();
    // Small files get a small buffer: a batch of thousands of them should not fault in a
    // megabyte each.
    const size_t bufferSize = size_t(std::clamp<qint64>(size + 1, 4096, qint64(kChunk)));
    wrapStream([&](char* buffer, size_t capacity) { return in.read(buffer, capacity); },
               [&](const char* data, size_t length) { out.write(data, length); }, mode, n,
               bufferSize,
               [&](qint64 done) {
                   if (progress && size > 0)
                       progress(std::min(100.0, double(done) / double(size) * 100.0));
               },
               lineBreak);
    out.commit();
    if (progress)
        progress(100.0);
}

} // namespace ostravel
