#pragma once

#include <QString>

namespace ostravel {

inline const QString kProductName = QStringLiteral("Ostravel");

// The shorter name that captions the program's message and input boxes.
QString applicationTitle(const QString& productName = kProductName);

// The user's desktop folder followed by "/". Throws std::runtime_error when the system
// knows no desktop folder.
QString DesktopFolderPath();

// True when the path's last-modification time can be read: an existing file or folder.
bool FileExistsByDate(const QString& path);

// The folder of the running program, without a trailing "/".
QString programFolder();

} // namespace ostravel
