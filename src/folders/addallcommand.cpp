/*
 * Runs the Add All command: it asks for an extension and a folder, keeps both in the settings,
 * walks the folder tree and appends each matching file to the list. Its steps run through a
 * Procedure under line numbers, so a step that throws is trapped under its number. An empty answer
 * to either prompt ends the command. Found rows gather locally and go to the view at each yield
 * and at the end.
 */
#include "addallcommand.h"

#include <QElapsedTimer>

#include "app/dialogs.h"
#include "app/settings.h"
#include "engine/procedure.h"
#include "filelist/filelistview.h"
#include "filelist/listpaths.h"
#include "filelist/windowpointer.h"
#include "folderpicker.h"
#include "harvest.h"

namespace ostravel {

void addAllFilesInFolder(const AddAllContext& context)
{
    Settings& settings = context.settings;
    Procedure run(kAddAllLocation, context.reporter);

    QString extension;
    run.at(100, [&] {
        extension = context.dialogs.askText(context.title, kExtensionPrompt,
                                            settings.value(Settings::Key::Extension));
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
    // The folder is saved only after a non-empty choice, so a cancelled browse keeps the last
    // folder.
    run.at(334, [&] { settings.setValue(Settings::Key::LastFolder, folder); });

    run.at(112, [&] { context.pointer.setPointer(Pointer::Hourglass); });
    // The walk yields on its own; the listing of a large tree does so as well, every
    // FolderWalk::kYieldIntervalMs at most.
    QElapsedTimer sinceYield;
    sinceYield.start();
    QStringList rows;
    const auto yieldNowAndThen = [&] {
        if (context.yield && sinceYield.elapsed() >= FolderWalk::kYieldIntervalMs) {
            // The rows found so far show before the window repaints.
            context.list.appendRows(rows);
            rows.clear();
            context.yield();
            sinceYield.restart();
        }
    };
    QStringList folders;
    // Walked folders end with a slash, which harvestFiles chops off again.
    run.at(114, [&] { folders = QStringList{folder + QLatin1Char('/')}; });
    run.at(116, [&] { FolderWalk(context.reporter, context.yield).extend(folders, true); });
    harvestFiles(
        folders, QStringLiteral("*.") + extension,
        [&](int line, auto&& statement) { run.at(line, statement); },
        [&](const QString& path) { rows.append(CollapseBackslashes(path)); }, yieldNowAndThen);
    // Adds the rows found since the last yield, or all of them when none came.
    run.at(134, [&] { context.list.appendRows(rows); });
    run.at(136, [&] { context.pointer.setPointer(Pointer::Default); });
}

} // namespace ostravel
