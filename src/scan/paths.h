#pragma once

#include <optional>

#include <QString>

namespace ostravel {

// The part of a path after its last "/"; the whole path when it has none.
QString FileNameOfPath(const QString& path);

// The path without the "/" it ends with, however many; the root stays "/".
QString withoutTrailingSlashes(QString path);

// The listing pattern for the files with an extension, typed with or without its leading
// ".": "txt" and ".txt" give "*.txt"; "*" gives "*.*", every file.
QString extensionPattern(const QString& extension);

// The output file name for an input file name: everything before its last ".", then
// ".txt". A name without "." has none.
std::optional<QString> outputFileName(const QString& inputFileName);

} // namespace ostravel
