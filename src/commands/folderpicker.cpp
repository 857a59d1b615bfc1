/*
 * Wraps the Dialogs folder chooser so that the chosen path comes back without trailing slashes.
 */
#include "commands/folderpicker.h"

#include "commands/dialogs.h"
#include "scan/paths.h"

namespace ostravel {

QString BrowseForFolder(Dialogs& dialogs, const QString& instruction, const QString& initialFolder)
{
    return withoutTrailingSlashes(dialogs.existingFolder(instruction, initialFolder));
}

} // namespace ostravel
