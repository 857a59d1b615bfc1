/*
 * Finds the two folders the commands start from: the desktop, with a trailing "/", and the
 * program's own folder, without one.
 */
#include "commands/places.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QStandardPaths>

namespace ostravel {

QString DesktopFolderPath()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty())
        throw std::runtime_error("The desktop folder cannot be found");
    return desktop + QLatin1Char('/');
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace ostravel
