#pragma once

#include <exception>
#include <utility>

#include <QString>

namespace ostravel {

// Thrown to stop a command at once, for example when the window closes during one of its
// yields. Never trapped: it unwinds the command, so a file being written is discarded. It is
// no std::exception, so the handlers that trap failures pass it on without a word; only the
// procedure, which traps everything else too, names it.
class Cancelled
{
};

// Where a trapped failure goes: the error report of the window, or a stand-in in tests.
class ErrorReporter
{
public:
    virtual ~ErrorReporter() = default;
    virtual void reportError(const QString& location, const QString& description, int line) = 0;
};

// The trap-and-resume discipline of the program's commands. A procedure runs numbered
// statements; a statement that fails is reported with the procedure's location and its
// number, and the procedure goes on with the next statement. A failing test lets the
// statements it guards run (test() answers true), and a test that would end the procedure
// lets it go on (endsIf() answers false).
class Procedure
{
public:
    Procedure(QString location, ErrorReporter& reporter)
        : m_location(std::move(location)), m_reporter(reporter)
    {}

    template <class Statement> void at(int line, Statement&& statement)
    {
        trap(line, [&] {
            statement();
            return true;
        });
    }

    template <class Condition> bool test(int line, Condition&& condition)
    {
        return evaluate(line, condition, true);
    }

    template <class Condition> bool endsIf(int line, Condition&& condition)
    {
        return evaluate(line, condition, false);
    }

    // Reports a failure found without an exception.
    void fail(int line, const QString& description);
    void fail(int line, std::exception_ptr failure);

    const QString& location() const { return m_location; }

private:
    template <class Condition> bool evaluate(int line, Condition& condition, bool whenItFails)
    {
        return trap(
            line, [&] { return bool(condition()); }, whenItFails);
    }

    // Runs one statement; a failure is reported at the line and gives whenItFails.
    template <class Statement> bool trap(int line, Statement&& statement, bool whenItFails = true)
    {
        try {
            return statement();
        } catch (const Cancelled&) {
            throw;
        } catch (...) {
            fail(line, std::current_exception());
            return whenItFails;
        }
    }

    QString m_location;
    ErrorReporter& m_reporter;
};

// The description of a failure: the exception's own text.
QString describeFailure(std::exception_ptr failure);

} // namespace ostravel
