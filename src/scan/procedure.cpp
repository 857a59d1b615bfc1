/*
 * Turns a trapped exception into its report text and sends each failure of a procedure, with its
 * location and statement line, to its error reporter.
 */
#include "scan/procedure.h"

#include <stdexcept>

namespace ostravel {

QString describeFailure(std::exception_ptr failure)
{
    try {
        // Rethrowing is the only way to reach the exception held in an exception_ptr; anything not
        // derived from std::exception gets the fixed text.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

void Procedure::fail(int line, const QString& description)
{
    m_reporter.reportError(m_location, description, line);
}

void Procedure::fail(int line, std::exception_ptr failure)
{
    fail(line, describeFailure(failure));
}

} // namespace ostravel
