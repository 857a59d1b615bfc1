#include "filepipeline.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "atomicfile.h"
#include "inputfile.h"
#include "wrapper.h"

namespace ostravel {

namespace {

constexpr size_t kChunk = size_t(1) << 20;
// Blocks read ahead and being wrapped at once, whatever the number of cores: each holds its
// input and output (up to three times the input), so this bounds the pipeline's memory.
constexpr size_t kMaxBlocksInFlight = 6;

// Where a block can be cut so that what follows starts a line: past its last line end, a
// CR LF never cut in two; 0 when there is no such place. The last byte is never a cut: were
// it a CR, an LF starting the next block would pair with it.
size_t cutAfterLastLineEnd(const char* data, size_t length)
{
    if (length < 2)
        return 0;
    const size_t limit = length - 1;
    const auto* lf = static_cast<const char*>(memrchr(data, '\n', limit));
    const size_t afterLf = lf ? size_t(lf - data) + 1 : 0;
    // Any CR later than the last LF is a lone CR, or the CR of a CR LF whose LF is the last
    // byte.
    if (const auto* cr = static_cast<const char*>(memrchr(data + afterLf, '\r', limit - afterLf))) {
        const size_t afterCr = size_t(cr - data) + 1;
        return data[afterCr] == '\n' ? afterCr + 1 : afterCr;
    }
    return afterLf;
}

// The wrapped text of one block, with the storage to hand back once it is written.
struct WrappedBlock
{
    std::unique_ptr<char[]> input;
    ByteBuffer output;
};

} // namespace

// Blocks cut after line ends are wrapped apart, each by a wrapper of its own (every line
// wraps by itself), on as many threads as the machine has cores, while this thread reads
// the next blocks and writes the finished ones in order. A line longer than a block is
// wrapped here, piece by piece, once every block before it is written. A stream that fits
// in one read never leaves this thread.
void wrapStream(const ReadBytes& read, const WriteBytes& write, WrapMode mode, int n,
                size_t bufferSize, const std::function<void(qint64 bytesRead)>& progress,
                LineBreak lineBreak)
{
    checkWrapWidth(n);
    const size_t workers = std::max(1u, std::thread::hardware_concurrency());
    // One block more than the cores wrap keeps them busy while a finished block waits to be
    // written and the next one is read.
    const size_t maxInFlight = std::min(kMaxBlocksInFlight, workers + 2);
    std::vector<std::unique_ptr<char[]>> freeInputs;
    std::vector<ByteBuffer> freeOutputs;
    // Each with the stream's byte count up to its end.
    std::deque<std::pair<std::future<WrappedBlock>, qint64>> inFlight;
    bool atStart = true;
    qint64 done = 0;

    const auto takeInput = [&] {
        if (freeInputs.empty())
            return std::unique_ptr<char[]>(new char[bufferSize]);
        std::unique_ptr<char[]> buffer = std::move(freeInputs.back());
        freeInputs.pop_back();
        return buffer;
    };
    const auto report = [&](qint64 bytes) {
        done = bytes;
        if (progress)
            progress(done);
    };
    const auto writeOldest = [&] {
        auto [future, end] = std::move(inFlight.front());
        inFlight.pop_front();
        WrappedBlock block = future.get();
        write(block.output.data(), block.output.size());
        block.output.clear();
        freeInputs.push_back(std::move(block.input));
        freeOutputs.push_back(std::move(block.output));
        report(end);
    };
    const auto drain = [&] {
        while (!inFlight.empty())
            writeOldest();
    };
    const auto newWrapper = [&] {
        Wrapper wrapper(mode, n, lineBreak);
        if (!atStart)
            wrapper.startAfterLineEnd();
        atStart = false;
        return wrapper;
    };
    const auto wrapBlock = [&](std::unique_ptr<char[]> input, size_t length, bool more,
                               qint64 end) {
        Wrapper wrapper = newWrapper();
        if (!freeOutputs.empty()) {
            wrapper.output() = std::move(freeOutputs.back());
            freeOutputs.pop_back();
        }
        // A block that fills the buffer is likely to have others after it, worth a thread;
        // a short one (a small file, the end of a stream) is wrapped when its turn comes.
        const auto policy = more ? std::launch::async : std::launch::deferred;
        inFlight.emplace_back(
            std::async(policy,
                       [wrapper = std::move(wrapper), input = std::move(input), length]() mutable {
                           wrapper.feed(input.get(), length);
                           wrapper.finish();
                           return WrappedBlock{std::move(input), std::move(wrapper.output())};
                       }),
            end);
        if (inFlight.size() >= maxInFlight)
            writeOldest();
    };

    std::optional<Wrapper> longLine; // fed on this thread until its line ends
    const auto writeLongLine = [&] {
        write(longLine->output().data(), longLine->output().size());
        longLine->output().clear();
    };
    std::unique_ptr<char[]> buffer = takeInput();
    size_t carried = 0; // the start of a line, carried over from the block before
    qint64 readSoFar = 0;
    for (;;) {
        const size_t got = read(buffer.get() + carried, bufferSize - carried);
        if (got == 0)
            break;
        readSoFar += qint64(got);
        const size_t length = carried + got;
        const size_t cut = cutAfterLastLineEnd(buffer.get(), length);
        if (longLine || cut == 0) {
            drain();
            if (!longLine)
                longLine.emplace(newWrapper());
            longLine->feed(buffer.get(), cut == 0 ? length : cut);
            if (cut != 0)
                longLine->finish();
            writeLongLine();
            if (cut != 0)
                longLine.reset();
            carried = cut == 0 ? 0 : length - cut;
            std::memmove(buffer.get(), buffer.get() + cut, carried);
            report(readSoFar - qint64(carried));
            continue;
        }
        std::unique_ptr<char[]> next = takeInput();
        carried = length - cut;
        std::memcpy(next.get(), buffer.get() + cut, carried);
        wrapBlock(std::move(buffer), cut, length == bufferSize, readSoFar - qint64(carried));
        buffer = std::move(next);
    }
    // The last line, without a line end; or, for an empty stream, its one empty line.
    if (longLine) {
        longLine->finish();
        writeLongLine();
    } else if (carried != 0 || atStart) {
        wrapBlock(std::move(buffer), carried, false, readSoFar);
    }
    drain();
    if (done != readSoFar)
        report(readSoFar);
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
