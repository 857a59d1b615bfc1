#include "filedrop.h"

#include <QFileInfo>

#include "filelistview.h"
#include "folders/harvest.h"
#include "listpaths.h"

namespace ostravel {

void appendDropped(FileListView& list, const QStringList& paths, ErrorReporter& reporter,
                   const std::function<void()>& yield)
{
    for (const QString& dropped : paths) {
        try {
            if (!QFileInfo(dropped).isDir()) {
                list.append(dropped);
                continue;
            }
            QStringList folders{dropped + QLatin1Char('/')};
            FolderWalk(reporter, yield).extend(folders, true);
            QStringList rows;
            harvestFiles(
                folders, QStringLiteral("*.*"), [](int, auto&& statement) { statement(); },
                [&](const QString& path) { rows.append(CollapseBackslashes(path)); });
            list.appendRows(rows);
        } catch (const std::exception&) {
            // A folder that cannot be listed any more, a file gone meanwhile: what was
            // appended stays, and the next dropped path is taken.
        }
    }
}

} // namespace ostravel
