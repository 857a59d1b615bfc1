#pragma once

#include <functional>

#include <QStringList>

namespace ostravel {

class ErrorReporter;
class FileList;

// Appends what was dropped on the list, in the order dropped: a file exactly as dropped
// (whatever it is, even one that is gone), a folder as every file in it and below it, less
// "~" names and hidden archive files. Nothing is de-duplicated. A failure part-way keeps
// the rows appended so far.
void appendDropped(FileList& list, const QStringList& paths, ErrorReporter& reporter,
                   const std::function<void()>& yield);

} // namespace ostravel
