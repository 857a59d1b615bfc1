#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace ostravel {

// The lines of a text file as UTF-8 bytes without their line ends (CR LF, LF or a lone CR).
// An empty file is one empty line; a line end at the very end adds no further line. Bytes
// pass through unchanged, a byte-order mark included. Throws FileError, also for anything
// that is not a regular file.
QByteArrayList ReadTextLines(const QString& path);

// Creates or replaces the file with exactly these bytes, atomically. Throws FileError.
void WriteTextFile(const QByteArray& text, const QString& path);

} // namespace ostravel
