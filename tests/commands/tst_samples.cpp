/*
 * Tests the samples commands against a temporary folder that holds program/Samples with two files.
 * SaveSamplesSnapshot records the paths of the files in that folder, joined by '|' and scrambled
 * with kScrambleKey, under the Snapshot key. LoadSampleFiles reads that record back and appends
 * each recorded file that still exists and is not already listed with the exact same text. It then
 * asks kOpenSamplesQuestion and, on a yes, calls the opener with the Samples folder. The scramble
 * tests check that ScrambleText and UnscrambleText invert each other and keep every code within 1
 * to 255.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "commands/samples.h"
#include "commands/settings.h"
#include "scripteddialogs.h"
#include "standins.h"
#include "testutil.h"

using namespace ostravel;
using Key = Settings::Key;

class TestSamples : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_list.reset(); }

    void scrambleRoundTrips_data();
    void scrambleRoundTrips();
    void scrambledCodesStayWithin1To255();
    void scrambleIsTheKeyedShift();
    void snapshotRecordsTheSamplesFolder();
    void snapshotOfAMissingOrEmptyFolderIsEmpty_data();
    void snapshotOfAMissingOrEmptyFolderIsEmpty();
    void loadAppendsRecordedFilesOnce();
    void loadSkipsRemovedAndListedSamples();
    void loadWithoutARecordAddsNothingButStillAsks();
    void yesOpensTheSamplesFolder();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void load()
    {
        // The aggregate is built by position: list, store, dialogs, dialog title, program folder,
        // an opener that records each folder it is given, and an empty last member.
        LoadSampleFiles({*m_list,
                         *m_settings,
                         m_dialogs,
                         QStringLiteral("Ostravel"),
                         path("program"),
                         [this](const QString& folder) { m_opened << folder; },
                         {}});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<ListStandIn> m_list;
    ScriptedDialogs m_dialogs;
    QStringList m_opened;
};

void TestSamples::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_settings = std::make_unique<Settings>(path("Tervolin.ini"));
    m_list = std::make_unique<ListStandIn>();
    // The dialogs are replaced for each test so that queued answers and shown dialogs do not carry
    // over.
    m_dialogs = ScriptedDialogs();
    m_opened.clear();
    QVERIFY(QDir(m_dir->path()).mkpath("program/Samples"));
    QVERIFY(testutil::writeBytes(path("program/Samples/a.txt"), "a"));
    QVERIFY(testutil::writeBytes(path("program/Samples/b.txt"), "b"));
}

void TestSamples::scrambleRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("shorter than the key") << "abc";
    QTest::newRow("longer than the key, wrapping") << "/usr/lib/ostravel/Samples/a.txt|/b.txt";
    QTest::newRow("non-Latin") << "/home/ünïcödé/東京/𝄞.txt";
    QString all;
    // Codes 1 to 255 cover every single-byte value except zero.
    for (int code = 1; code < 256; ++code)
        all += QChar(code);
    QTest::newRow("every code 1 to 255") << all;
    // The record is far longer than the key, so the key wraps around many times.
    QTest::newRow("long record") << QString("/x/Samples/file.txt|").repeated(3000);
}

void TestSamples::scrambleRoundTrips()
{
    QFETCH(QString, text);
    const QString scrambled = ScrambleText(text, kScrambleKey);
    QCOMPARE(UnscrambleText(scrambled, kScrambleKey), text);
    // The scrambled length equals the UTF-8 byte count rather than the character count, because
    // each encoded byte becomes one output character; "é", for example, gives two.
    QCOMPARE(scrambled.size(), text.toUtf8().size());
}

void TestSamples::scrambledCodesStayWithin1To255()
{
    QString all;
    for (int code = 1; code < 256; ++code)
        all += QChar(code);
    for (int shift = 0; shift < 8; ++shift) { // every key position meets every code
        const QString scrambled = ScrambleText(all.mid(shift) + all.left(shift), kScrambleKey);
        // Every scrambled code must lie in 1 to 255, so a sum that wraps never lands on 0.
        for (const QChar c : scrambled)
            QVERIFY(c.unicode() >= 1 && c.unicode() <= 255);
    }
}

void TestSamples::scrambleIsTheKeyedShift()
{
    // 'a' (97) + 'q' (113) = 210; 0xC3 (the lead byte of 'é', 195) + 'q' = 308 - 255 = 53.
    QCOMPARE(ScrambleText("a", kScrambleKey), QString(QChar(210)));
    // "é" is two UTF-8 bytes, and only the first one, shifted past 255, is checked here.
    QCOMPARE(ScrambleText(QString::fromUtf8("é"), kScrambleKey).at(0), QChar(53));
}

void TestSamples::snapshotRecordsTheSamplesFolder()
{
    SaveSamplesSnapshot(*m_settings, path("program"));
    QStringList recorded =
        UnscrambleText(m_settings->value(Key::Snapshot), kScrambleKey).split('|');
    std::sort(recorded.begin(), recorded.end());
    QCOMPARE(recorded, (QStringList{path("program/Samples/a.txt"), path("program/Samples/b.txt")}));
}

void TestSamples::snapshotOfAMissingOrEmptyFolderIsEmpty_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::newRow("missing") << false;
    QTest::newRow("empty") << true;
}

void TestSamples::snapshotOfAMissingOrEmptyFolderIsEmpty()
{
    QFETCH(bool, folderExists);
    // Samples is removed, and for the "empty" row it is then recreated with no files.
    QVERIFY(QDir(path("program/Samples")).removeRecursively());
    if (folderExists)
        QVERIFY(QDir(m_dir->path()).mkpath("program/Samples"));
    SaveSamplesSnapshot(*m_settings, path("program"));
    // Even with no files the key is written, and it holds an empty text.
    QVERIFY(m_settings->contains(Key::Snapshot));
    QCOMPARE(m_settings->value(Key::Snapshot), QString());
}

void TestSamples::loadAppendsRecordedFilesOnce()
{
    SaveSamplesSnapshot(*m_settings, path("program"));
    load();
    // The second load finds both files already listed and adds nothing, but it still asks its
    // question.
    load();
    QStringList listed = listRows(*m_list);
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, (QStringList{path("program/Samples/a.txt"), path("program/Samples/b.txt")}));
    QCOMPARE(m_dialogs.texts("question"),
             (QStringList{kOpenSamplesQuestion, kOpenSamplesQuestion}));
    QCOMPARE(m_dialogs.shown[0].title, QStringLiteral("Ostravel"));
    QVERIFY(m_opened.isEmpty()); // No opens nothing
}

void TestSamples::loadSkipsRemovedAndListedSamples()
{
    SaveSamplesSnapshot(*m_settings, path("program"));
    QVERIFY(QFile::remove(path("program/Samples/b.txt")));
    // The same path written another way is another row; the exact one is already there.
    m_list->append(path("program/Samples//a.txt"));
    // Rows are matched by their exact text, so the doubled-slash a.txt does not block the plain
    // one, and b.txt is skipped because its file is gone.
    load();
    QCOMPARE(listRows(*m_list),
             (QStringList{path("program/Samples//a.txt"), path("program/Samples/a.txt")}));
    load();
    // A second load finds a.txt listed exactly and b.txt still missing, so the count stays at 2.
    QCOMPARE(m_list->count(), 2);
}

void TestSamples::loadWithoutARecordAddsNothingButStillAsks()
{
    load(); // no "Snapshot": its own default, "False", names no file
    QCOMPARE(m_list->count(), 0);
    QCOMPARE(m_dialogs.texts("question").size(), 1);
}

void TestSamples::yesOpensTheSamplesFolder()
{
    // A yes answer makes the command pass the program's Samples folder to the opener.
    m_dialogs.yesNoAnswers << true;
    load();
    QCOMPARE(m_opened, QStringList{path("program/Samples")});
}

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_samples.moc"
