#pragma once

#include <QString>
#include <QStringList>

namespace ostravel {

// What the commands need of the file list, and nothing more: the window's list view gives
// it, tests give a plain list. Rows count from 1, in the order the batch run takes them.
class FileList
{
public:
    virtual ~FileList() = default;
    virtual void append(const QString& path) = 0;
    // Appends many rows at once, in order.
    virtual void appendRows(const QStringList& paths) = 0;
    virtual int count() const = 0;
    virtual QString rowText(int row) const = 0; // row from 1 to count()
    virtual void removeRow(int row) = 0;
    virtual void clearRows() = 0;
    virtual int selectedRow() const = 0; // 0 when none is selected

    // True when some row's text equals the path exactly.
    bool hasItem(const QString& path) const;
};

} // namespace ostravel
