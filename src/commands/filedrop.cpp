#include "commands/filedrop.h"

#include <QFileInfo>

#include "commands/filelist.h"
#include "commands/pendingrows.h"
#include "scan/folderscan.h"
#include "scan/harvest.h"

namespace ostravel {

void appendDropped(FileList& list, const QStringList& paths, ErrorReporter& reporter,
                   const std::function<void()>& yield)
{
    PendingRows rows(list, yield);
    for (const QString& dropped : paths) {
        try {
            if (!QFileInfo(dropped).isDir()) {
                list.append(dropped);
                continue;
            }
            QStringList folders{dropped + QLatin1Char('/')};
            FolderWalk(reporter, yield).extend(folders, true);
            harvestFiles(
                folders, QStringLiteral("*.*"), [](int, auto&& statement) { statement(); },
                [&](const QString& path) { rows.add(path); }, [&] { rows.yieldNowAndThen(); });
            rows.flush();
        } catch (const std::exception&) {
            rows.flush();
            // A folder that cannot be listed any more, a file gone meanwhile: what was
            // appended stays, and the next dropped path is taken.
        }
    }
}

} // namespace ostravel
