#pragma once

#include <functional>

#include <QStringList>

#include "scan/yieldthrottle.h"

namespace ostravel {

class FileList;

// The rows a folder listing finds, held back and appended to the list in batches: a large
// tree's worth without a relayout per row. Before each yield the rows found so far are
// appended, so they show when the window repaints.
class PendingRows
{
public:
    PendingRows(FileList& list, std::function<void()> yield);

    // Holds a found file's path, with its doubled separators collapsed.
    void add(const QString& path);
    // Appends the rows held so far.
    void flush();
    // Lets the window breathe now and then, the rows held so far appended first.
    void yieldNowAndThen();

private:
    FileList& m_list;
    QStringList m_rows;
    YieldThrottle m_throttle;
};

} // namespace ostravel
