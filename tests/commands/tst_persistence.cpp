/*
 * Tests persistWrapMode and persistOutputFolder against a store file in a fresh temporary folder.
 * The three wrap flags are written as "True" or "False" texts under Option1 to Option3, and the
 * folder text is written unchanged. A store that cannot be written yields exactly one report,
 * tagged 100, whose location depends on which of the two functions ran.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "commands/persistence.h"
#include "commands/settings.h"
#include "standins.h"

using namespace ostravel;
using Key = Settings::Key;

class TestPersistence : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void wrapModeWritesAllThreeKeys();
    void outputFolderIsWrittenAsTyped();
    void failedWriteIsReportedAtItsPlace_data();
    void failedWriteIsReportedAtItsPlace();

private:
    QString iniPath() const { return m_dir->filePath("Tervolin.ini"); }
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingReporter m_reports;
};

void TestPersistence::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The member reporter is reset so that reports from one test do not carry into the next.
    m_reports = RecordingReporter();
}

void TestPersistence::wrapModeWritesAllThreeKeys()
{
    Settings settings(iniPath());
    persistWrapMode(settings, m_reports, false, true, false);
    // The three Booleans map in order onto Option1, Option2 and Option3.
    QCOMPARE(settings.value(Key::Option1), QStringLiteral("False"));
    QCOMPARE(settings.value(Key::Option2), QStringLiteral("True"));
    QCOMPARE(settings.value(Key::Option3), QStringLiteral("False"));
    QVERIFY(m_reports.reports.isEmpty());
}

void TestPersistence::outputFolderIsWrittenAsTyped()
{
    Settings settings(iniPath());
    // Blanks and the trailing slash survive, because the text is neither trimmed nor normalised.
    persistOutputFolder(settings, m_reports, " /out/ ");
    QCOMPARE(settings.value(Key::OutputFolder), QStringLiteral(" /out/ "));
    QVERIFY(m_reports.reports.isEmpty());
}

void TestPersistence::failedWriteIsReportedAtItsPlace_data()
{
    QTest::addColumn<bool>("wrapMode");
    QTest::addColumn<QString>("location");
    // Wrap-mode failures are placed at the option click, and folder failures at the text change.
    QTest::newRow("option click") << true << "Ostravel2021/08/31.Form1.Option_Click";
    QTest::newRow("output folder change") << false << "Ostravel2021/08/31.Form1.Text1_Change";
}

void TestPersistence::failedWriteIsReportedAtItsPlace()
{
    QFETCH(bool, wrapMode);
    QFETCH(QString, location);
    // A folder where the file should be: the store cannot be written, whoever runs the test.
    QVERIFY(QDir(m_dir->path()).mkdir("Tervolin.ini"));
    Settings settings(iniPath());
    if (wrapMode)
        persistWrapMode(settings, m_reports, true, false, false);
    else
        persistOutputFolder(settings, m_reports, "/out/");
    // The first failing write ends the statement: one report.
    QCOMPARE(m_reports.reports.size(), 1);
    // Only the location differs between the rows; the tag and the "could not be saved" wording are
    // the same for both.
    QCOMPARE(m_reports.reports[0].location, location);
    QCOMPARE(m_reports.reports[0].line, 100);
    QVERIFY(m_reports.reports[0].description.contains("could not be saved"));
}

QTEST_GUILESS_MAIN(TestPersistence)
#include "tst_persistence.moc"
