#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <unistd.h>

namespace testutil {

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace testutil
