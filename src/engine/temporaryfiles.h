#pragma once

#include <QByteArray>

namespace ostravel {

// The temporary files that outputs are being written to, kept where a signal handler can
// reach them, so that a program ended by a signal leaves none behind: only a kill that
// cannot be caught can.

// mkostemp(3) on the template (O_CLOEXEC), and the file it makes is remembered under the
// number put in slot until forgetTemporaryFile(slot). The descriptor, or -1 with errno set.
int createTemporaryFile(QByteArray& pathTemplate, int& slot);

// After the file has been renamed into place or removed.
void forgetTemporaryFile(int slot);

// Removes every temporary file still remembered. Async-signal-safe: a handler running on any
// thread may call it, also while another thread is creating or forgetting one.
void removeTemporaryFiles() noexcept;

// From now on SIGINT, SIGTERM and SIGHUP remove the temporary files and then end the program
// as the signal would have, with its usual exit status. A signal ignored when the program
// started (nohup, a background job) stays ignored.
void removeTemporaryFilesOnInterrupt();

} // namespace ostravel
