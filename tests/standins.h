#pragma once

// Small stand-ins the widget and command tests share.

#include <QList>
#include <QString>
#include <QStringList>

#include "commands/filelist.h"
#include "commands/windowpointer.h"
#include "scan/procedure.h"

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

// The file list as plain rows, with the selection a test sets.
class ListStandIn : public ostravel::FileList
{
public:
    void append(const QString& path) override { rows << path; }
    void appendRows(const QStringList& paths) override { rows << paths; }
    int count() const override { return int(rows.size()); }
    QString rowText(int row) const override { return rows.value(row - 1); }
    void removeRow(int row) override { rows.removeAt(row - 1); }
    void clearRows() override { rows.clear(); }
    int selectedRow() const override { return selected; }

    QStringList rows;
    int selected = 0;
};

inline QStringList listRows(const ostravel::FileList& list)
{
    QStringList rows;
    for (int row = 1; row <= list.count(); ++row)
        rows << list.rowText(row);
    return rows;
}
