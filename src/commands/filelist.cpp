/*
 * Answers whether a path is listed by comparing the text of rows 1 through count().
 */
#include "commands/filelist.h"

namespace ostravel {

bool FileList::hasItem(const QString& path) const
{
    bool found = false;
    for (int row = 1; row <= count(); ++row) {
        if (rowText(row) == path)
            found = true;
    }
    return found;
}

} // namespace ostravel
