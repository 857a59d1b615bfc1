#include "commands/folderpicker.h"

#include "commands/dialogs.h"

namespace ostravel {

QString BrowseForFolder(Dialogs& dialogs, const QString& instruction, const QString& initialFolder)
{
    QString folder = dialogs.existingFolder(instruction, initialFolder);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace ostravel
