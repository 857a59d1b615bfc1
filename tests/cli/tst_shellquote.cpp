/*
 * Tests the quoting of file names for a shell: needsQuoting decides whether a name's bytes need
 * it, shellEscaped gives the quoted bytes, and quotedName does the same for a path. Fixed cases
 * pin the exact quoted form. Random names are checked twice: bash must print each quoted form back
 * as the name's bytes, and ls in its shell-escape style must show the same form.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "cli/shellquote.h"
#include "engine/pathbytes.h"
#include "testutil.h"

using namespace ostravel;

class TestShellQuote : public QObject
{
    Q_OBJECT

private slots:
    void plainNamesStayAsTheyAre_data();
    void plainNamesStayAsTheyAre();
    void quotedAsLsQuotes_data();
    void quotedAsLsQuotes();
    void randomNamesAsLsQuotesThem();
};

void TestShellQuote::plainNamesStayAsTheyAre_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("ascii") << QByteArray("/tmp/a b's \"x\" $HOME.txt");
    QTest::newRow("accented") << QByteArray("caf\xc3\xa9.md");
    QTest::newRow("right-to-left text") << QByteArray("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d");
}

void TestShellQuote::plainNamesStayAsTheyAre()
{
    QFETCH(QByteArray, name);
    QVERIFY(!needsQuoting(name));
    // A name that needs no quoting comes back unchanged after the trip from bytes to path.
    QCOMPARE(quotedName(pathFromBytes(name)), QString::fromUtf8(name));
}

void TestShellQuote::quotedAsLsQuotes_data()
{
    // As `ls --quoting-style=shell-escape` shows these names.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("quoted");
    // Readable runs go in single quotes, and each control or invalid byte goes in a $'...' part as
    // its escape; the parts are joined with no space between them.
    QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray(R"('a'$'\n''b')");
    QTest::newRow("invalid byte alone") << QByteArray("\xff") << QByteArray(R"(''$'\377')");
    QTest::newRow("a run of controls")
        << QByteArray("x\x01\x02y") << QByteArray(R"('x'$'\001\002''y')");
    // A single quote is written as \' between quoted parts, so "it's" splits into 'it' and 's'.
    QTest::newRow("quote and tab") << QByteArray("it's\tok") << QByteArray(R"('it'\''s'$'\t''ok')");
    QTest::newRow("quote after a control") << QByteArray("\x01'") << QByteArray(R"(''$'\001'\''')");
    QTest::newRow("DEL at the end") << QByteArray("tail\x7f") << QByteArray(R"('tail'$'\177')");
    QTest::newRow("C1 control") << QByteArray("\xc2\x85nel") << QByteArray(R"(''$'\302\205''nel')");
    // Only the cut-short sequence at the end becomes an octal escape; the complete one before it
    // stays as it is inside the quotes.
    QTest::newRow("cut UTF-8") << QByteArray("\xc3\xa9t\xe9") << QByteArray("'\xc3\xa9t'$'\\351'");
    QTest::newRow("escape sequence") << QByteArray("\x1b[31m") << QByteArray(R"(''$'\033''[31m')");
}

void TestShellQuote::quotedAsLsQuotes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, quoted);
    QVERIFY(needsQuoting(name));
    QCOMPARE(shellEscaped(name), quoted);
    QCOMPARE(quotedName(pathFromBytes(name)), QString::fromUtf8(quoted));
}

void TestShellQuote::randomNamesAsLsQuotesThem()
{
    // Random names that need quoting. bash must read each quoted form back as the name's
    // bytes; and GNU ls, the reference for the form, must show them the same. (ls 9.1 adds an
    // empty '' to some names that hold a single quote, and quotes a control character before
    // one wrongly, so those are only read back.)
    static const char* const pieces[] = {
        "a",  " ",    "'",    "\\",   "\"",   "$",    "!",        "\n",       "\t",
        "\r", "\x01", "\x1b", "\x7f", "\xff", "\xe9", "\xc3\xa9", "\xc2\x85", "\xe2\x82"};
    QRandomGenerator random(7);
    QList<QByteArray> names;
    while (names.size() < 400) {
        // Each name starts with its index as four digits, zero-padded, so ls lists the files in
        // the order of the names list.
        QByteArray name = QByteArray::number(names.size()).rightJustified(4, '0');
        const int length = random.bounded(1, 8);
        for (int i = 0; i < length; ++i)
            name += pieces[random.bounded(int(std::size(pieces)))];
        // Only names that need quoting are kept, so the loop runs until 400 of them are found.
        if (needsQuoting(name))
            names << name;
    }

    QByteArray script;
    for (const QByteArray& name : names)
        script += "printf '%s\\0' " + shellEscaped(name) + '\n';
    QProcess bash; // the quoted forms are UTF-8, so the script goes through QString whole
    bash.start("bash", {"-c", QString::fromUtf8(script)});
    QVERIFY(bash.waitForFinished());
    QCOMPARE(bash.exitCode(), 0);
    QList<QByteArray> readBack = bash.readAllStandardOutput().split('\0');
    readBack.removeLast();
    QCOMPARE(readBack, names);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The scope guard removes the tree even when a check returns early.
    const auto removeAtEnd = qScopeGuard([&] { testutil::removeTree(dir.path()); });
    for (const QByteArray& name : names)
        QVERIFY(testutil::writeBytesAt(QFile::encodeName(dir.path()) + '/' + name, {}));
    QProcess ls;
    ls.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed UTF-8 locale makes ls read the bytes and order the names the same way on every
    // system.
    environment.insert("LC_ALL", "C.UTF-8");
    ls.setProcessEnvironment(environment);
    ls.start("ls", {"-1", "--quoting-style=shell-escape"}); // in the order of the numbers
    QVERIFY(ls.waitForFinished());
    QCOMPARE(ls.exitCode(), 0);
    const QList<QByteArray> lines = ls.readAllStandardOutput().split('\n');
    // One line per name, plus the empty piece after the final line feed; a name holding a line
    // feed is quoted, so it stays on one line.
    QCOMPARE(lines.size(), names.size() + 1);
    int compared = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Names with a single quote are left out of the ls comparison; bash has already read them
        // back.
        if (names[i].contains('\''))
            continue;
        QCOMPARE(shellEscaped(names[i]), lines[i]);
        ++compared;
    }
    // Makes sure the skipped names leave enough compared with ls to make the check worth
    // something.
    QVERIFY(compared > 100);
}

QTEST_GUILESS_MAIN(TestShellQuote)
#include "tst_shellquote.moc"
