#pragma once

#include <QString>

namespace ostravel {

class Dialogs;

inline const QString kPickFolderInstruction = QStringLiteral("Please select folder:");

// The modal folder chooser, opening at initialFolder when it exists. The chosen folder comes
// back without a trailing "/" (the root is "/"); cancelling gives the empty text.
QString BrowseForFolder(Dialogs& dialogs, const QString& instruction, const QString& initialFolder);

} // namespace ostravel
