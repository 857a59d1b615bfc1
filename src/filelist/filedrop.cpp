#include "filedrop.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "engine/procedure.h"
#include "filelistview.h"
#include "folders/harvest.h"
#include "listpaths.h"

namespace ostravel {

void appendDropped(FileListView& list, const QStringList& paths, ErrorReporter& reporter,
                   const std::function<void()>& yield)
{
    QElapsedTimer sinceYield;
    sinceYield.start();
    QStringList rows;
    const auto yieldNowAndThen = [&] {
        if (yield && sinceYield.elapsed() >= FolderWalk::kYieldIntervalMs) {
            // The rows found so far show before the window repaints.
            list.appendRows(rows);
            rows.clear();
            yield();
            sinceYield.restart();
        }
    };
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
                [&](const QString& path) { rows.append(CollapseBackslashes(path)); },
                yieldNowAndThen);
            list.appendRows(rows);
            rows.clear();
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception&) {
            list.appendRows(rows);
            rows.clear();
            // A folder that cannot be listed any more, a file gone meanwhile: what was
            // appended stays, and the next dropped path is taken.
        }
    }
}

} // namespace ostravel
