/*
 * Checks that Procedure runs each closure tagged with a line number, traps failures and goes on
 * with the next one. Each trapped failure goes to the ErrorReporter with the procedure's name, the
 * failure text and the line. A failing test() counts as true, so what it guards still runs. A
 * failing endsIf() counts as false. Cancelled always passes through.
 */
#include <QTest>

#include <stdexcept>
#include <type_traits>

#include "scan/procedure.h"

using namespace ostravel;

namespace {

struct Report
{
    QString location;
    QString description;
    int line;
};

// Keeps reports in call order, so the tests can index the first and second failure.
class RecordingReporter : public ErrorReporter
{
public:
    void reportError(const QString& location, const QString& description, int line) override
    {
        reports.append({location, description, line});
    }
    QList<Report> reports;
};

// The description a test expects is the text given here, carried as what() of a
// std::runtime_error.
void failWith(const char* text)
{
    throw std::runtime_error(text);
}

} // namespace

class TestProcedure : public QObject
{
    Q_OBJECT

private slots:
    void failingStatementsAreReportedAndTheProcedureGoesOn();
    void failingTestRunsWhatItGuards();
    void failingEndTestLetsTheProcedureGoOn();
    void cancelIsNeverTrapped();
    void cancelPassesHandlersOfFailures();
    void failureOfAnUnknownKindIsReported();
};

// The closure at 102 throws before it appends, so "102" never appears, while 104 and 108 still run
// after each failure.
void TestProcedure::failingStatementsAreReportedAndTheProcedureGoesOn()
{
    RecordingReporter reporter;
    Procedure run(QStringLiteral("Here.Proc"), reporter);
    QStringList done;
    run.at(100, [&] { done << "100"; });
    run.at(102, [&] {
        failWith("first failure");
        done << "102";
    });
    run.at(104, [&] { done << "104"; });
    run.at(106, [&] { failWith("second failure"); });
    run.at(108, [&] { done << "108"; });
    QCOMPARE(done, (QStringList{"100", "104", "108"}));
    QCOMPARE(reporter.reports.size(), 2);
    QCOMPARE(reporter.reports[0].location, QStringLiteral("Here.Proc"));
    QCOMPARE(reporter.reports[0].description, QStringLiteral("first failure"));
    QCOMPARE(reporter.reports[0].line, 102);
    QCOMPARE(reporter.reports[1].description, QStringLiteral("second failure"));
    QCOMPARE(reporter.reports[1].line, 106);
}

// The throwing condition yields true, but a condition that plainly returns false still yields
// false and adds no report.
void TestProcedure::failingTestRunsWhatItGuards()
{
    RecordingReporter reporter;
    Procedure run(QStringLiteral("P"), reporter);
    QVERIFY(run.test(104, [&]() -> bool {
        failWith("cannot compare");
        return false;
    }));
    QVERIFY(!run.test(106, [] { return false; }));
    QCOMPARE(reporter.reports.size(), 1);
    QCOMPARE(reporter.reports[0].line, 104);
}

// Only the throwing endsIf is reported, and it does not end the procedure, while a plain true at
// 104 does.
void TestProcedure::failingEndTestLetsTheProcedureGoOn()
{
    RecordingReporter reporter;
    Procedure run(QStringLiteral("P"), reporter);
    QVERIFY(!run.endsIf(102, [&]() -> bool {
        failWith("cannot tell");
        return true;
    }));
    QVERIFY(run.endsIf(104, [] { return true; }));
    QCOMPARE(reporter.reports.size(), 1);
}

// Cancelled leaves both at() and test() unchanged, and neither call reports anything.
void TestProcedure::cancelIsNeverTrapped()
{
    RecordingReporter reporter;
    Procedure run(QStringLiteral("P"), reporter);
    QVERIFY_THROWS_EXCEPTION(Cancelled, run.at(100, [] { throw Cancelled(); }));
    QVERIFY_THROWS_EXCEPTION(Cancelled, run.test(102, []() -> bool { throw Cancelled(); }));
    QVERIFY(reporter.reports.isEmpty());
}

void TestProcedure::cancelPassesHandlersOfFailures()
{
    // Because Cancelled is not derived from std::exception, handlers written for std::exception
    // cannot catch it.
    static_assert(!std::is_base_of_v<std::exception, Cancelled>);
    bool trapped = false;
    // The lambda is called at once, so the Cancelled thrown inside must escape its own catch to
    // satisfy the macro.
    QVERIFY_THROWS_EXCEPTION(Cancelled, [&] {
        try {
            throw Cancelled();
        } catch (const std::exception&) {
            trapped = true;
        }
    }());
    QVERIFY(!trapped);
}

void TestProcedure::failureOfAnUnknownKindIsReported()
{
    RecordingReporter reporter;
    Procedure run(QStringLiteral("P"), reporter);
    // Throwing an int, which is not a std::exception, still gets reported under a fixed text with
    // its line kept.
    run.at(100, [] { throw 42; });
    QCOMPARE(reporter.reports.size(), 1);
    QCOMPARE(reporter.reports[0].description, QStringLiteral("Unknown failure"));
    QCOMPARE(reporter.reports[0].line, 100);
}

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestProcedure)
#include "tst_procedure.moc"
