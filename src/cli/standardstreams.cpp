#include "cli/standardstreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ostravel {

void holdClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is fd itself, as the ones below it are open.
        const int held = ::open("/", O_PATH | O_DIRECTORY);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
}

} // namespace ostravel
