#pragma once

#include <cstddef>

#include <QString>

namespace ostravel {

// Writes a file so that it is replaced whole or not at all: the bytes go to a hidden
// temporary file in the same folder, which takes the target's place by rename on commit().
// Without commit() (a failure, an exception) the temporary file is removed and the target
// is as it was; so it is too when a signal ends the program, once
// removeTemporaryFilesOnInterrupt() has been called. An existing target keeps its
// permissions; a symbolic link stays a link and its target is replaced. A target whose owner
// write bit is clear is refused, also for root.
class AtomicFile
{
public:
    // Throws FileError.
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(const char* data, size_t length); // throws FileError
    void commit();                               // throws FileError

private:
    void discard();

    QString m_path;      // as given, for messages
    QByteArray m_target; // the file actually replaced
    QByteArray m_temporary;
    int m_slot = -1; // where a signal handler finds m_temporary (temporaryfiles.h)
    int m_fd = -1;
};

} // namespace ostravel
