/*
 * Small string helpers for the scan: a path's file name, a path without trailing slashes, a
 * listing pattern from a typed extension, and a ".txt" output name. They look at the string only,
 * never at the file system.
 */
#include "scan/paths.h"

namespace ostravel {

QString FileNameOfPath(const QString& path)
{
    // With no "/", lastIndexOf gives -1, so mid(0) returns the whole path; "a/b/" gives an empty
    // name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString extensionPattern(const QString& extension)
{
    // A lone "." is kept as typed, so it gives "*..".
    const bool dotted = extension.size() > 1 && extension.startsWith(QLatin1Char('.'));
    return QStringLiteral("*.") + (dotted ? extension.mid(1) : extension);
}

std::optional<QString> outputFileName(const QString& inputFileName)
{
    const qsizetype dot = inputFileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return inputFileName.left(dot) + QStringLiteral(".txt");
}

} // namespace ostravel
