#pragma once

namespace ostravel {

class ErrorReporter;
class FileList;
class WindowPointer;

// The removal of the selected row (double-click or Delete on the list): nothing while the
// window is busy, when the list is empty or when no row is selected.
void removeSelectedRow(FileList& list, const WindowPointer& pointer);

// Clear List: every row goes, unless the window is busy.
void clearList(FileList& list, const WindowPointer& pointer, ErrorReporter& reporter);

} // namespace ostravel
