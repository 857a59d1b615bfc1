#pragma once

#include <functional>

#include <QString>

namespace ostravel {

class Dialogs;
class ErrorReporter;
class FileList;
class Settings;
class WindowPointer;

inline const QString kExtensionPrompt =
    QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, "
                   "doc for all doc files, etc.)");

// What Add All needs around it: the boxes, the settings, the window's pointer and the list.
struct AddAllContext
{
    Dialogs& dialogs;
    Settings& settings;
    ErrorReporter& reporter;
    WindowPointer& pointer;
    FileList& list;
    QString title;               // captions the extension prompt
    std::function<void()> yield; // lets the window breathe during the walk
};

// Add All File(s) In Folder: asks for an extension and a folder, then lists every matching
// file of the folder and of all folders below it, breadth first, with the hourglass showing.
void addAllFilesInFolder(const AddAllContext& context);

} // namespace ostravel
