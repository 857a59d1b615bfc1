#pragma once

#include <QString>
#include <QStringList>

#include "scan/folderscan.h"
#include "scan/pathtests.h"

namespace ostravel {

// The files to list from walked folders (each ending with "/"): the names the listing gives
// for the pattern, less those starting with "~" (office lock files) and those whose
// attributes are exactly Hidden + Archive. Each statement goes through at(line, statement),
// so Add All traps them with its line numbers while a drop runs them plainly; each path found
// goes to add(path); yield() comes between folders. The paths of matching files the listing
// leaves out for their names go to unlisted, when given.
template <class At, class Add, class Yield>
void harvestFiles(const QStringList& folders, const QString& pattern, At&& at, Add&& add,
                  Yield&& yield, QStringList* unlisted = nullptr)
{
    for (const QString& entry : folders) {
        QString folder;
        std::vector<ListedFile> files;
        yield();
        at(120, [&] { folder = entry.chopped(1); });
        at(122, [&] { files = listFolderFiles(folder, pattern, unlisted); });
        for (const ListedFile& file : files) {
            if (file.name.startsWith(QLatin1Char('~')))
                continue;
            QString path;
            at(128, [&] { path = folder + QLatin1Char('/') + file.name; });
            at(132, [&] {
                // A plain file the listing has just shown exists; only a hidden one can have
                // the attributes that leave it out, so only that one is looked at again.
                const bool hidden = file.name.startsWith(QLatin1Char('.'));
                if (file.regular && !hidden) {
                    add(path);
                    return;
                }
                if (PathExists(path) &&
                    fileAttributes(path) != (Attribute::Hidden | Attribute::Archive))
                    add(path);
            });
        }
    }
}

} // namespace ostravel
