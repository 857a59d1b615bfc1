/*
 * Looks up, with stat and links followed, the device and inode of the regular file a path names;
 * an empty path, a failed stat or any other kind of file gives nothing.
 */
#include "engine/fileid.h"

#include <sys/stat.h>

#include "engine/pathbytes.h"

namespace ostravel {

std::optional<FileId> regularFileId(const QString& path)
{
    struct stat info;
    if (path.isEmpty() || ::stat(pathToBytes(path).constData(), &info) != 0 ||
        !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

} // namespace ostravel
