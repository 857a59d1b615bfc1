/*
 * Buffers found paths and appends them to the FileList in batches; yieldNowAndThen hands flush to
 * the YieldThrottle, and flush empties the buffer so no row is appended twice.
 */
#include "commands/pendingrows.h"

#include "commands/filelist.h"
#include "commands/listpaths.h"

namespace ostravel {

PendingRows::PendingRows(FileList& list, std::function<void()> yield)
    : m_list(list), m_throttle(std::move(yield))
{}

void PendingRows::add(const QString& path)
{
    m_rows.append(CollapseBackslashes(path));
}

void PendingRows::flush()
{
    m_list.appendRows(m_rows);
    m_rows.clear();
}

void PendingRows::yieldNowAndThen()
{
    m_throttle([this] { flush(); });
}

} // namespace ostravel
