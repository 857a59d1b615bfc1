/*
 * Writes a file so that it appears whole or not at all. The constructor resolves links, checks the
 * target, and creates a temporary file beside it with the target's permissions. write appends to
 * the temporary; commit closes it and renames it over the target. discard, which the destructor
 * also runs, closes and deletes an uncommitted temporary, and every failure path discards it
 * before throwing FileError with the caller's path.
 */
#include "engine/atomicfile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/fileerror.h"
#include "engine/inputfile.h"
#include "engine/pathbytes.h"
#include "engine/posixio.h"
#include "engine/temporaryfiles.h"

namespace ostravel {

namespace {

mode_t processUmask()
{
    // The umask can only be read by setting it, so it is set to 0 and put back once, on first use;
    // the static keeps later calls from touching it.
    static mode_t mask = [] {
        const mode_t old = ::umask(0);
        ::umask(old);
        return old;
    }();
    return mask;
}

// Follows a chain of symbolic links to the path that is really written.
QByteArray resolveLinks(QByteArray path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        // readlink does not end the text with a NUL, and a length that fills the buffer may have
        // been cut short.
        if (length < 0 || size_t(length) == sizeof target)
            return path; // the open below reports it
        const QByteArray next(target, qsizetype(length));
        const qsizetype slash = path.lastIndexOf('/');
        // A relative target is relative to the folder that holds the link.
        path = next.startsWith('/') || slash < 0 ? next : path.left(slash + 1) + next;
    }
    return path; // a loop: the open below reports it
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : m_path(path)
{
    if (path.isEmpty())
        throw FileError(path, qt_error_string(ENOENT));
    m_target = resolveLinks(pathToBytes(path));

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

    const qsizetype slash = m_target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : m_target.left(slash);
    // The temporary sits in the target's own folder so that the rename stays within one file
    // system; its name takes at most 64 bytes of the target's name.
    m_temporary = folder + "/." + m_target.mid(slash + 1).left(64) + ".XXXXXX";
    m_fd = createTemporaryFile(m_temporary, m_slot);
    if (m_fd < 0)
        throw FileError(path, qt_error_string(errno));

    // A new file gets 0666 less the umask, so a umask of 022 gives 0644; a replaced file keeps its
    // own permission bits.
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
        // errno is saved first because the close and unlink in discard may change it.
        const int error = errno;
        discard();
        throw FileError(m_path, qt_error_string(error));
    }
}

void AtomicFile::commit()
{
    const int fd = m_fd;
    // The descriptor is cleared before close so that discard, after a failed close, does not close
    // it again.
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
    forgetTemporaryFile(m_slot);
    // Cleared so that the destructor's discard leaves the committed file alone.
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
        forgetTemporaryFile(m_slot);
        m_temporary.clear();
    }
}

} // namespace ostravel
