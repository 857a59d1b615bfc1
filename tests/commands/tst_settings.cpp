/*
 * Tests Settings: per-key defaults when a key is absent, exact round trips of stored text across a
 * reopen, the Boolean reading done by option(), and the True/False form written by setOptions. It
 * also covers the default file location and checks that a write which cannot be saved throws
 * std::runtime_error. Each test uses a store file in a fresh temporary folder, except the location
 * test, which builds Settings without a path.
 */
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

#include "commands/settings.h"
#include "testutil.h"

using ostravel::Settings;
using Key = ostravel::Settings::Key;

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsWhenAbsent();
    void emptyStoredTextStaysEmpty();
    void booleans_data();
    void booleans();
    void optionsAreWrittenAsTrueFalseInTheSection();
    void valuesRoundTripExactly_data();
    void valuesRoundTripExactly();
    void userStoreLivesInTheConfigurationFolder();
    void failedWriteThrows();

private:
    QString iniPath() const { return m_dir->filePath("Tervolin.ini"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSettings::defaultsWhenAbsent()
{
    Settings settings(iniPath());
    // An absent Option1 reads as "1" and the other two as "0", so option(1) starts out true.
    QCOMPARE(settings.value(Key::Option1), QStringLiteral("1"));
    QCOMPARE(settings.value(Key::Option2), QStringLiteral("0"));
    QCOMPARE(settings.value(Key::Option3), QStringLiteral("0"));
    QVERIFY(settings.option(1));
    QVERIFY(!settings.option(2));
    QVERIFY(!settings.option(3));
    QCOMPARE(settings.value(Key::Extension), QStringLiteral("*"));
    QCOMPARE(settings.value(Key::LastFolder), QString());
    QCOMPARE(settings.value(Key::LastFolderDot), QString());
    // The second argument is a caller-supplied default, returned only while the key is absent.
    QCOMPARE(settings.value(Key::OutputFolder, "/home/u/Desktop/"),
             QStringLiteral("/home/u/Desktop/"));
    QCOMPARE(settings.value(Key::Snapshot, "False"), QStringLiteral("False"));
    // Reading with a default does not write the key.
    QVERIFY(!settings.contains(Key::Snapshot));
}

void TestSettings::emptyStoredTextStaysEmpty()
{
    {
        // The inner scope ends the first Settings before the same file is opened again.
        Settings settings(iniPath());
        settings.setValue(Key::OutputFolder, QString());
        settings.setValue(Key::Extension, QString());
    }
    Settings again(iniPath());
    // An empty text is stored as a value, not treated as absence: the reopened store contains the
    // key and ignores the supplied default.
    QVERIFY(again.contains(Key::OutputFolder));
    QCOMPARE(again.value(Key::OutputFolder, "/desktop/"), QString());
    QCOMPARE(again.value(Key::Extension), QString());
}

void TestSettings::booleans_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected"); // -1: type mismatch
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("False") << "False" << 0;
    // Lower-case "true" also reads as true, and surrounding blanks are ignored.
    QTest::newRow("lower case") << "true" << 1;
    QTest::newRow("blanks") << " False " << 0;
    QTest::newRow("0") << "0" << 0;
    // Numeric texts count as true when they are non-zero, so "-1" and "2.5" read as true and only
    // "0" reads as false.
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("-1") << "-1" << 1;
    QTest::newRow("2.5") << "2.5" << 1;
    // Any other text, the empty one included, makes option() throw a runtime_error whose message
    // starts with "Type mismatch".
    QTest::newRow("yes") << "yes" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestSettings::booleans()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    Settings settings(iniPath());
    settings.setValue(Key::Option2, stored);
    if (expected < 0) {
        try {
            settings.option(2);
            QFAIL("converted a text that is no Boolean");
        } catch (const std::runtime_error& error) {
            QVERIFY(QString::fromUtf8(error.what()).startsWith("Type mismatch"));
        }
    } else {
        QCOMPARE(settings.option(2), bool(expected));
    }
}

void TestSettings::optionsAreWrittenAsTrueFalseInTheSection()
{
    Settings settings(iniPath());
    // The arguments map in order onto Option1, Option2 and Option3.
    settings.setOptions(false, false, true);
    // Flushed at once: the file holds the values before the object goes away.
    const QByteArray file = testutil::readBytes(iniPath());
    // The file text is printed as the failure message if the section header is missing.
    QVERIFY2(file.contains("[Ostravel]"), file.constData());
    QVERIFY(file.contains("Option1=False"));
    QVERIFY(file.contains("Option2=False"));
    QVERIFY(file.contains("Option3=True"));
    QVERIFY(settings.option(3));
}

void TestSettings::valuesRoundTripExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("path") << "/home/u/out/";
    QTest::newRow("blank in key's value") << "a b";
    QTest::newRow("comma, not a list") << "a, b";
    // Texts shaped like INI markup, list separators or a variant tag must come back unchanged.
    QTest::newRow("at sign") << "@Variant(x)";
    QTest::newRow("INI syntax") << "[x]=y;z\"q\"\\";
    QTest::newRow("spaces around") << "  padded  ";
    QTest::newRow("unicode") << "Zürich 東京 𝄞";
    QString controls;
    // The control characters start at 1, so zero is left out.
    for (int code = 1; code < 32; ++code)
        controls += QChar(code);
    QTest::newRow("control characters") << controls;
    QString latin1;
    for (int code = 1; code < 256; ++code)
        latin1 += QChar(code);
    QTest::newRow("codes 1 to 255") << latin1;
}

void TestSettings::valuesRoundTripExactly()
{
    QFETCH(QString, text);
    {
        Settings settings(iniPath());
        // The Snapshot key carries the free-form text through a reopen.
        settings.setValue(Key::Snapshot, text);
    }
    Settings again(iniPath());
    QCOMPARE(again.value(Key::Snapshot), text);
}

void TestSettings::userStoreLivesInTheConfigurationFolder()
{
    // The tests run with XDG_CONFIG_HOME pointing into the build folder, never the user's.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    QVERIFY2(!config.isEmpty(), "tests must run with a temporary XDG_CONFIG_HOME");
    // Built without a path, Settings uses the store file directly under XDG_CONFIG_HOME.
    Settings settings;
    QCOMPARE(settings.fileName(), QString::fromLocal8Bit(config) + "/Tervolin.ini");
}

void TestSettings::failedWriteThrows()
{
    // A folder where the file should be: the store cannot be written, whoever runs the test.
    QVERIFY(QDir(m_dir->path()).mkdir("Tervolin.ini"));
    Settings settings(iniPath());
    // setValue throws at once, during the write itself, instead of failing later.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, settings.setValue(Key::Extension, "txt"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
