#pragma once

#include <stdexcept>

#include <QString>

namespace ostravel {

// A file that could not be read or written: which one, and the system's reason.
class FileError : public std::runtime_error
{
public:
    FileError(const QString& path, const QString& reason)
        : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()), m_path(path),
          m_reason(reason)
    {}

    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

} // namespace ostravel
