#pragma once

#include <QString>
#include <QStringList>

namespace ostravel {

class Dialogs;
class ErrorReporter;
class FileList;

inline const QString kAddTextFilesTitle =
    QStringLiteral("Add File(s) - Hold Ctrl or Shift to select multiple files");
inline const QStringList kAddTextFilesFilters{QStringLiteral("Text Files(*.txt)"),
                                              QStringLiteral("All Files (*.*)")};

// Add Text File(s): the files picked in the open-file dialog join the list, in the dialog's
// order, without filtering or de-duplication. Cancelling adds nothing and says nothing.
void addTextFiles(Dialogs& dialogs, ErrorReporter& reporter, FileList& list);

} // namespace ostravel
