#include "engine/atomicfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "engine/fileerror.h"
#include "engine/inputfile.h"
#include "engine/posixio.h"

namespace ostravel {

namespace {

mode_t processUmask()
{
    static mode_t mask = [] {
        const mode_t old = ::umask(0);
        ::umask(old);
        return old;
    }();
    return mask;
}

// Follows a chain of symbolic links to the path that is really written.
QString resolveLinks(const QString& path)
{
    QString current = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return current; // a loop: the open below reports it
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path)
{
    if (path.isEmpty())
        throw FileError(path, qt_error_string(ENOENT));
    const QString target = resolveLinks(path);
    m_target = QFile::encodeName(target);

    struct stat existing;
    const bool exists = ::stat(m_target.constData(), &existing) == 0;
    if (exists) {
        if (!S_ISREG(existing.st_mode))
            throw FileError(path, notRegularFileReason(existing.st_mode));
        if ((existing.st_mode & S_IWUSR) == 0)
            throw FileError(path, QStringLiteral("the file is read-only"));
    } else if (errno != ENOENT) {
        throw FileError(path, qt_error_string(errno));
    }

    const QFileInfo targetInfo(target);
    QByteArray stem = QFile::encodeName(targetInfo.fileName()).left(64);
    m_temporary = QFile::encodeName(targetInfo.path()) + "/." + stem + ".XXXXXX";
    m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (m_fd < 0)
        throw FileError(path, qt_error_string(errno));

    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~processUmask());
    if (exists) {
        // Best effort: only root may give the file back to another owner.
        [[maybe_unused]] int ignored = ::fchown(m_fd, existing.st_uid, existing.st_gid);
    }
    if (::fchmod(m_fd, mode) != 0) {
        const int error = errno;
        discard();
        throw FileError(path, qt_error_string(error));
    }
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::write(const char* data, size_t length)
{
    if (!writeAll(m_fd, data, length)) {
        const int error = errno;
        discard();
        throw FileError(m_path, qt_error_string(error));
    }
}

void AtomicFile::commit()
{
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        discard();
        throw FileError(m_path, qt_error_string(error));
    }
    if (::rename(m_temporary.constData(), m_target.constData()) != 0) {
        const int error = errno;
        discard();
        throw FileError(m_path, qt_error_string(error));
    }
    m_temporary.clear();
}

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

} // namespace ostravel
