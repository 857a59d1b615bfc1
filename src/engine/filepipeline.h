#pragma once

#include <cstddef>
#include <functional>

#include <QString>

#include "lineends.h"
#include "wrapmode.h"

namespace ostravel {

// How far a file has got, in percent of its bytes.
using ByteProgress = std::function<void(double percent)>;

// Reads up to capacity bytes into buffer; 0 at the end. Throws on failure.
using ReadBytes = std::function<size_t(char* buffer, size_t capacity)>;
// Writes all of the bytes. Throws on failure.
using WriteBytes = std::function<void(const char* data, size_t length)>;

// Wraps a stream a buffer at a time; holds only a buffer of bufferSize bytes and the
// wrapper's small state. Calls progress with the bytes read so far, when given.
void wrapStream(const ReadBytes& read, const WriteBytes& write, WrapMode mode, int n,
                size_t bufferSize, const std::function<void(qint64 bytesRead)>& progress = {},
                LineBreak lineBreak = LineBreak::CrLf);

// Wraps one file into another, a buffer at a time: never the whole file in memory. The
// output is replaced atomically, and only once the input has been read to its end, so it
// may be the input itself; a failure leaves it as it was. Gives the same bytes as
// WriteTextFile(WrapText(mode, n, ReadTextLines(input)), output) (with CR LF line breaks).
// Throws FileError, or std::invalid_argument for n outside 1 ... 32767.
void wrapFile(const QString& input, const QString& output, WrapMode mode, int n,
              const ByteProgress& progress = {}, LineBreak lineBreak = LineBreak::CrLf);

} // namespace ostravel
