/*
 * Saves two window choices through Settings, each write inside a Procedure given the reporter,
 * since Settings writes throw std::runtime_error when the file cannot be saved.
 */
#include "commands/persistence.h"

#include "commands/settings.h"
#include "scan/locations.h"
#include "scan/procedure.h"

namespace ostravel {

void persistWrapMode(Settings& settings, ErrorReporter& reporter, bool option1, bool option2,
                     bool option3)
{
    Procedure run(kWrapModeClickLocation, reporter);
    run.at(100, [&] { settings.setOptions(option1, option2, option3); });
}

void persistOutputFolder(Settings& settings, ErrorReporter& reporter, const QString& folder)
{
    Procedure run(kOutputFolderChangeLocation, reporter);
    run.at(100, [&] { settings.setValue(Settings::Key::OutputFolder, folder); });
}

} // namespace ostravel
