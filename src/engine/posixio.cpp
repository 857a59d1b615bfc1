/*
 * Calls read and write again after EINTR; any other error returns at once, with errno as the
 * system set it.
 */
#include "engine/posixio.h"

#include <cerrno>
#include <unistd.h>

namespace ostravel {

ssize_t readRetrying(int fd, char* buffer, size_t capacity)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, capacity);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

bool writeAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A short write moves past the bytes written and writes the rest: of 10 bytes, 4 written
        // leave 6.
        data += written;
        length -= size_t(written);
    }
    return true;
}

} // namespace ostravel
