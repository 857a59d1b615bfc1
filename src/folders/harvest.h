#pragma once

#include <QString>
#include <QStringList>

#include "folderscan.h"
#include "pathtests.h"

namespace ostravel {

// The files to list from walked folders (each ending with "/"): the names the listing gives
// for the pattern, less those starting with "~" (office lock files) and those whose
// attributes are exactly Hidden + Archive. Each statement goes through at(line, statement),
// so Add All traps them with its line numbers while a drop runs them plainly; each path found
// goes to add(path).
template <class At, class Add>
void harvestFiles(const QStringList& folders, const QString& pattern, At&& at, Add&& add)
{
    for (const QString& entry : folders) {
        QString folder;
        QStringList names;
        at(120, [&] { folder = entry.chopped(1); });
        at(122, [&] { names = ListFilesInFolder(folder, pattern); });
        for (const QString& name : names) {
            if (name.startsWith(QLatin1Char('~')))
                continue;
            QString path;
            at(128, [&] { path = folder + QLatin1Char('/') + name; });
            at(132, [&] {
                if (PathExists(path) && fileAttributes(path) != (Attribute::Hidden | Attribute::Archive))
                    add(path);
            });
        }
    }
}

} // namespace ostravel
