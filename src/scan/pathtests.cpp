/*
 * Answers questions about a path through stat calls on its byte form: which attribute bits the
 * program tests it for, and whether a file or a folder is there. fileAttributes looks at a link
 * itself first, then at what it leads to. The existence tests share one stat call through
 * isFolder, so they never open the entry.
 */
#include "scan/pathtests.h"

#include <optional>
#include <sys/stat.h>

#include <QDateTime>
#include <QFileInfo>

#include "engine/pathbytes.h"

namespace ostravel {

int fileAttributes(const QString& path)
{
    if (path.isEmpty())
        return -1;
    const QByteArray name = pathToBytes(path);
    struct stat info;
    int attributes = 0;
    if (::lstat(name.constData(), &info) != 0)
        return -1;
    // A link gets Alias from lstat; all other bits come from its target, read again with stat into
    // the same buffer, and a dangling link keeps only Alias.
    if (S_ISLNK(info.st_mode)) {
        attributes |= Attribute::Alias;
        if (::stat(name.constData(), &info) != 0)
            return attributes; // a dangling link
    }
    if (S_ISDIR(info.st_mode))
        attributes |= Attribute::Directory;
    else if (S_ISREG(info.st_mode))
        attributes |= Attribute::Archive;
    if ((info.st_mode & S_IWUSR) == 0)
        attributes |= Attribute::ReadOnly;
    // The name is found after the last "/", a trailing one skipped: for "/x/.cfg/" the search
    // starts before the final slash, finds the one before ".cfg", and so sets Hidden.
    const qsizetype slash =
        path.lastIndexOf(QLatin1Char('/'), path.endsWith(QLatin1Char('/')) ? -2 : -1);
    if (path.mid(slash + 1).startsWith(QLatin1Char('.')))
        attributes |= Attribute::Hidden;
    return attributes;
}

namespace {

// Whether something is at the path (links followed) and whether it is a folder: only the
// entry's status is asked for, nothing is opened.
std::optional<bool> isFolder(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat info;
    if (::stat(pathToBytes(path).constData(), &info) != 0)
        return std::nullopt;
    return S_ISDIR(info.st_mode);
}

} // namespace

bool FolderExists(const QString& path)
{
    const std::optional<bool> folder = isFolder(path);
    return folder && *folder;
}

bool PathExists(const QString& path)
{
    const std::optional<bool> folder = isFolder(path);
    return folder && !*folder;
}

bool FileExistsByDate(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.lastModified().isValid();
}

} // namespace ostravel
