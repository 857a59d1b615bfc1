#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <unistd.h>

namespace testutil {

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The same for a path given as bytes, which need not be UTF-8 (QFile would change them).
inline bool writeBytesAt(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

// Removes a folder and all in it, whatever bytes the names are: QTemporaryDir would miss the
// names that are not UTF-8, and leave them behind.
inline void removeTree(const QString& folder)
{
    ::nftw(
        QFile::encodeName(folder).constData(),
        [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

inline bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace testutil
