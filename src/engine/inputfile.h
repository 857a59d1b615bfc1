#pragma once

#include <cstddef>

#include <QString>

#include "engine/fileid.h"

namespace ostravel {

// A regular file opened for reading. Folders, FIFOs, sockets and devices are refused before
// anything is opened, so a FIFO can never block the caller.
class InputFile
{
public:
    // Throws FileError.
    explicit InputFile(const QString& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    qint64 size() const { return m_size; }
    const QString& path() const { return m_path; }
    // The file opened, which stays the same if the path is changed meanwhile.
    FileId id() const { return m_id; }

    // Reads up to capacity bytes; 0 at the end of the file. Throws FileError.
    size_t read(char* buffer, size_t capacity);

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    FileId m_id{};
};

// The reason text for a file that is not a regular one, by its stat mode.
QString notRegularFileReason(unsigned mode);

} // namespace ostravel
