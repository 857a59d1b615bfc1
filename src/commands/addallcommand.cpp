/*
 * Runs Add All as numbered steps through one Procedure under kAddAllLocation and the reporter. The
 * extension and folder prompts open with the last answers kept in the settings. An empty answer to
 * either ends the command before the pointer changes. The walk grows the folder list first, and
 * only then are its files harvested into rows.
 */
#include "commands/addallcommand.h"

#include "commands/dialogs.h"
#include "commands/folderpicker.h"
#include "commands/pendingrows.h"
#include "commands/settings.h"
#include "commands/windowpointer.h"
#include "scan/harvest.h"
#include "scan/locations.h"
#include "scan/paths.h"
#include "scan/procedure.h"

namespace ostravel {

void addAllFilesInFolder(const AddAllContext& context)
{
    Settings& settings = context.settings;
    Procedure run(kAddAllLocation, context.reporter);

    QString extension;
    run.at(100, [&] {
        extension = context.dialogs.askText(context.title, kExtensionPrompt,
                                            settings.value(Settings::Key::Extension));
        // The extension is stored only when one was given, so cancelling keeps the previous
        // default.
        if (!extension.isEmpty())
            settings.setValue(Settings::Key::Extension, extension);
    });
    if (run.endsIf(102, [&] { return extension.isEmpty(); }))
        return;

    QString folder;
    run.at(104, [&] {
        folder = BrowseForFolder(context.dialogs, kPickFolderInstruction,
                                 settings.value(Settings::Key::LastFolder));
    });
    if (run.endsIf(106, [&] { return folder.isEmpty(); }))
        return;
    // The folder is saved only after a non-empty choice, so the next browse starts there.
    run.at(334, [&] { settings.setValue(Settings::Key::LastFolder, folder); });

    run.at(112, [&] { context.pointer.setPointer(Pointer::Hourglass); });
    // The walk yields on its own; the listing of a large tree does so as well.
    PendingRows rows(context.list, context.yield);
    QStringList folders;
    run.at(114, [&] { folders = QStringList{folder + QLatin1Char('/')}; });
    run.at(116, [&] { FolderWalk(context.reporter, context.yield).extend(folders, true); });
    harvestFiles(
        folders, extensionPattern(extension),
        [&](int line, auto&& statement) { run.at(line, statement); },
        [&](const QString& path) { rows.add(path); }, [&] { rows.yieldNowAndThen(); });
    // Rows still held by PendingRows reach the list here, before the pointer returns to normal.
    run.at(134, [&] { rows.flush(); });
    run.at(136, [&] { context.pointer.setPointer(Pointer::Default); });
}

} // namespace ostravel
