/*
 * Builds the error report's text and shows it in a warning box; DialogErrorReporter sends each
 * reported failure to that box through the Dialogs it holds.
 */
#include "commands/errorreport.h"

#include "commands/dialogs.h"

namespace ostravel {

QString supportAddress()
{
    return QStringLiteral(OSTRAVEL_SUPPORT_EMAIL);
}

QString errorReportText(const QString& location, const QString& description, int line)
{
    return description + QStringLiteral("\r\nin ") + location + QStringLiteral(" at line ") +
           QString::number(line) +
           QStringLiteral("\r\rPlease email screenshot of this message to ") + supportAddress();
}

void ShowErrorReport(Dialogs& dialogs, const QString& location, const QString& description,
                     int line)
{
    dialogs.showWarning(kErrorReportTitle, errorReportText(location, description, line));
}

void DialogErrorReporter::reportError(const QString& location, const QString& description, int line)
{
    ShowErrorReport(m_dialogs, location, description, line);
}

} // namespace ostravel
