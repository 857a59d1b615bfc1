/*
 * Handles the output folder's browse button: it asks for a folder starting from the last one
 * picked, stops if none is chosen, records the choice as LastFolderDot and passes it to
 * setOutputFolderText with exactly one trailing "/". For example, "/home/u/out" becomes
 * "/home/u/out/", while "/" stays as it is.
 */
#include "commands/outputfoldercommand.h"

#include "commands/folderpicker.h"
#include "commands/settings.h"
#include "scan/locations.h"
#include "scan/procedure.h"

namespace ostravel {

void chooseOutputFolder(Dialogs& dialogs, Settings& settings, ErrorReporter& reporter,
                        const std::function<void(const QString&)>& setOutputFolderText)
{
    Procedure run(kOutputFolderLocation, reporter);
    QString folder;
    run.at(100, [&] {
        folder = BrowseForFolder(dialogs, kPickFolderInstruction,
                                 settings.value(Settings::Key::LastFolderDot));
    });
    if (run.endsIf(102, [&] { return folder.isEmpty(); }))
        return;
    run.at(104, [&] { settings.setValue(Settings::Key::LastFolderDot, folder); });
    if (run.test(104, [&] { return !folder.endsWith(QLatin1Char('/')); }))
        run.at(106, [&] { setOutputFolderText(folder + QLatin1Char('/')); });
    else
        run.at(108, [&] { setOutputFolderText(folder); });
}

} // namespace ostravel
