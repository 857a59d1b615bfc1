#pragma once

#include <QString>

namespace ostravel {

class ErrorReporter;
class Settings;

// A click on a wrap-mode option: all three wrap-mode keys are written, in order.
void persistWrapMode(Settings& settings, ErrorReporter& reporter, bool option1, bool option2,
                     bool option3);

// A change of the output folder box: its text is written as "Output Folder".
void persistOutputFolder(Settings& settings, ErrorReporter& reporter, const QString& folder);

} // namespace ostravel
