#include "scan/paths.h"

namespace ostravel {

QString FileNameOfPath(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

std::optional<QString> outputFileName(const QString& inputFileName)
{
    const qsizetype dot = inputFileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    return inputFileName.left(dot) + QStringLiteral(".txt");
}

} // namespace ostravel
