/*
 * Rows leave the FileList only while the window pointer is not busy; clearing runs as a Procedure
 * step, single-row removal does not.
 */
#include "commands/listremoval.h"

#include "commands/filelist.h"
#include "commands/windowpointer.h"
#include "scan/locations.h"
#include "scan/procedure.h"

namespace ostravel {

void removeSelectedRow(FileList& list, const WindowPointer& pointer)
{
    if (pointer.isBusy() || list.count() == 0)
        return;
    // A selectedRow() of 0 means no row is selected, so nothing is removed.
    if (const int row = list.selectedRow())
        list.removeRow(row);
}

void clearList(FileList& list, const WindowPointer& pointer, ErrorReporter& reporter)
{
    Procedure run(kClearListLocation, reporter);
    run.at(100, [&] {
        if (!pointer.isBusy())
            list.clearRows();
    });
}

} // namespace ostravel
