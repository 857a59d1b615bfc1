#pragma once

// Small stand-ins the widget and command tests share.

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/procedure.h"
#include "filelist/filelistview.h"
#include "filelist/windowpointer.h"

// The window's pointer as a plain value, with every change recorded.
class PointerStandIn : public ostravel::WindowPointer
{
public:
    ostravel::Pointer pointer() const override { return value; }
    void setPointer(ostravel::Pointer pointer) override
    {
        value = pointer;
        changes << int(pointer);
    }
    ostravel::Pointer value = ostravel::Pointer::Default;
    QList<int> changes;
};

// Records every trapped failure instead of showing it.
class RecordingReporter : public ostravel::ErrorReporter
{
public:
    struct Report
    {
        QString location;
        QString description;
        int line;
    };
    void reportError(const QString& location, const QString& description, int line) override
    {
        reports.append({location, description, line});
    }
    QList<int> lines() const
    {
        QList<int> result;
        for (const Report& report : reports)
            result << report.line;
        return result;
    }
    QList<Report> reports;
};

inline QStringList listRows(const ostravel::FileListView& list)
{
    QStringList rows;
    for (int row = 1; row <= list.count(); ++row)
        rows << list.rowText(row);
    return rows;
}
