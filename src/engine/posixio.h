#pragma once

#include <cstddef>
#include <sys/types.h>

namespace ostravel {

// read(2) and write(2) as the program uses them: a call that a signal interrupts before any
// byte moved is made again, so only a real failure reaches the caller.

// Reads up to capacity bytes: the count (0 at the end), or -1 with errno set.
ssize_t readRetrying(int fd, char* buffer, size_t capacity);

// Writes every byte, however many calls it takes: true, or false with errno set.
bool writeAll(int fd, const char* data, size_t length);

} // namespace ostravel
