/*
 * Opens a file for reading only after checking that it is regular, first by path and again on the
 * opened descriptor, and reads through readRetrying so that interrupted reads are made again;
 * every failure becomes a FileError with the path and the system's reason.
 */
#include "engine/inputfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/fileerror.h"
#include "engine/pathbytes.h"
#include "engine/posixio.h"

namespace ostravel {

QString notRegularFileReason(unsigned mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder, not a file");
    return QStringLiteral("is not a regular file");
}

InputFile::InputFile(const QString& path) : m_path(path)
{
    // An empty path is reported with the same reason stat gives for a missing file.
    if (path.isEmpty())
        throw FileError(path, qt_error_string(ENOENT));
    const QByteArray name = pathToBytes(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        throw FileError(path, qt_error_string(errno));
    if (!S_ISREG(info.st_mode))
        throw FileError(path, notRegularFileReason(info.st_mode));
    // Non-blocking and checked again after the open: the entry may have been swapped for a
    // FIFO in between.
    m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0)
        throw FileError(path, qt_error_string(errno));
    if (::fstat(m_fd, &info) != 0) {
        // errno is saved before close, which may change it.
        const int error = errno;
        ::close(m_fd);
        throw FileError(path, qt_error_string(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw FileError(path, notRegularFileReason(info.st_mode));
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Size and id come from fstat on the opened descriptor, so they describe the file actually
    // read even if the path is changed later.
    m_size = qint64(info.st_size);
    m_id = FileId{info.st_dev, info.st_ino};
}

InputFile::~InputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

size_t InputFile::read(char* buffer, size_t capacity)
{
    const ssize_t got = readRetrying(m_fd, buffer, capacity);
    // Only a real failure reaches here, since EINTR was retried inside readRetrying.
    if (got < 0)
        throw FileError(m_path, qt_error_string(errno));
    return size_t(got);
}

} // namespace ostravel
