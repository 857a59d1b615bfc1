#pragma once

#include <functional>

#include <QString>

namespace ostravel {

class Dialogs;
class ErrorReporter;
class Settings;

// The "..." button beside the output folder: the picker opens where it was last closed with a
// choice, and the chosen folder goes into the output folder box with one trailing "/".
// Cancelling changes nothing.
void chooseOutputFolder(Dialogs& dialogs, Settings& settings, ErrorReporter& reporter,
                        const std::function<void(const QString&)>& setOutputFolderText);

} // namespace ostravel
