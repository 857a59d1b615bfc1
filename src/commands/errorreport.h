#pragma once

#include <QString>

#include "scan/procedure.h"

namespace ostravel {

class Dialogs;

inline const QString kErrorReportTitle = QStringLiteral("Application Error");

// The address the report asks users to write to; a build setting (OSTRAVEL_SUPPORT_EMAIL).
QString supportAddress();

// The report's text: the description, then "in <location> at line <n>", then after an empty
// line the request for a screenshot.
QString errorReportText(const QString& location, const QString& description, int line);

// The error report box: title "Application Error", the warning icon, the report's text and OK.
void ShowErrorReport(Dialogs& dialogs, const QString& location, const QString& description,
                     int line);

// Shows each trapped failure in the error report box.
class DialogErrorReporter : public ErrorReporter
{
public:
    explicit DialogErrorReporter(Dialogs& dialogs) : m_dialogs(dialogs) {}
    void reportError(const QString& location, const QString& description, int line) override;

private:
    Dialogs& m_dialogs;
};

} // namespace ostravel
