#pragma once

#include <functional>

#include <QString>

#include "engine/filepipeline.h"
#include "engine/wrapmode.h"

namespace ostravel {

// Wraps one file as wrapFile() does, with the reading, wrapping and writing of a file larger
// than one read on a thread of their own, so that the window's thread never waits on the
// disk. Meanwhile the calling thread keeps calling yield (which may throw, as a closing
// window does) and hands every progress report to progress, in order, with a yield just
// before it, exactly where the file pipeline makes it; the pipeline waits until each report
// has been taken, so a throw from yield stops the file before its output is committed, and
// the output being written is discarded. Small files are wrapped on the calling thread:
// starting a thread would cost more than they do. Throws what wrapFile() throws.
void wrapFileOffThread(const QString& input, const QString& output, WrapMode mode, int n,
                       const std::function<void()>& yield, const ByteProgress& progress);

} // namespace ostravel
