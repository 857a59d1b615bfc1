// Times the wrap core alone, in memory: the file is loaded once, then fed through the
// wrapper a megabyte at a time with the output drained and dropped. Separates the engine's
// own cost from the system's reading and writing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QFile>
#include <QString>

#include "engine/wrapper.h"

int main(int argc, char* argv[])
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s words|chars|whole-words N FILE [plain|sse2|avx2]\n",
                     argv[0]);
        return 2;
    }
    // The instruction set the steps run on: the fastest the processor has, or the one named.
    ostravel::WrapTarget target = ostravel::bestWrapTarget();
    if (argc == 5) {
        const std::string name = argv[4];
        target = name == "plain"  ? ostravel::WrapTarget::Plain
                 : name == "sse2" ? ostravel::WrapTarget::Sse2
                                  : ostravel::WrapTarget::Avx2;
        if (!ostravel::hasWrapTarget(target)) {
            std::fprintf(stderr, "this processor lacks %s\n", argv[4]);
            return 2;
        }
    }
    const auto mode = ostravel::wrapModeFromName(QString::fromLocal8Bit(argv[1]));
    if (!mode)
        return 2;
    const int n = std::atoi(argv[2]);
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray text = file.readAll();
    std::vector<double> seconds;
    size_t outBytes = 0;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        ostravel::Wrapper wrapper(*mode, n, ostravel::LineBreak::CrLf, target);
        outBytes = 0;
        const size_t chunk = 1 << 20;
        for (qsizetype at = 0; at < text.size(); at += chunk) {
            wrapper.feed(text.constData() + at, std::min<size_t>(chunk, size_t(text.size() - at)));
            outBytes += wrapper.output().size();
            wrapper.output().clear();
        }
        wrapper.finish();
        outBytes += wrapper.output().size();
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%s n=%d: median %.3f s (min %.3f), %.0f MB/s, %zu bytes out\n", argv[1], n,
                seconds[3], seconds[0], double(text.size()) / seconds[3] / 1e6, outBytes);
    return 0;
}
