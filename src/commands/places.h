#pragma once

#include <QString>

namespace ostravel {

// The user's desktop folder followed by "/". Throws std::runtime_error when the system
// knows no desktop folder.
QString DesktopFolderPath();

// The folder of the running program, without a trailing "/".
QString programFolder();

} // namespace ostravel
