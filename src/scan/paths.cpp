#include "scan/paths.h"

#include <sys/stat.h>

#include <QFile>

namespace ostravel {

QString FileNameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<QString> outputFileName(const QString& inputFileName)
{
    const qsizetype dot = inputFileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return inputFileName.left(dot) + QStringLiteral(".txt");
}

} // namespace ostravel
