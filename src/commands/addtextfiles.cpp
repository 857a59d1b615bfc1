#include "commands/addtextfiles.h"

#include "commands/dialogs.h"
#include "commands/filelist.h"
#include "commands/listpaths.h"
#include "scan/locations.h"
#include "scan/procedure.h"

namespace ostravel {

void addTextFiles(Dialogs& dialogs, ErrorReporter& reporter, FileList& list)
{
    Procedure run(kAddTextFilesLocation, reporter);
    QStringList picked;
    run.at(112, [&] { picked = dialogs.openFileNames(kAddTextFilesTitle, kAddTextFilesFilters); });
    if (run.endsIf(114, [&] { return picked.isEmpty(); }))
        return;
    // One file is listed exactly as the dialog gave it; several pass through the clean-up
    // of doubled separators, as paths joined from a folder and names would need.
    if (run.test(118, [&] { return picked.size() == 1; })) {
        run.at(122, [&] { list.append(picked.first()); });
        return;
    }
    for (const QString& file : picked) {
        QString path;
        run.at(136, [&] { path = file; });
        run.at(138, [&] { path = CollapseBackslashes(path); });
        run.at(140, [&] { list.append(path); });
    }
}

} // namespace ostravel
