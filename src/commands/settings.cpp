/*
 * Keeps the program's settings as text under the "Ostravel" section of a QSettings INI store, and
 * finds each key's stored name and default through the kKeys table. A read falls back to a default
 * only when the key is absent. Every write is synced at once and its status checked, so a failed
 * save throws std::runtime_error naming the key and the file. booleanFromText and textFromBoolean
 * carry the wrap-mode options between text and bool.
 */
#include "commands/settings.h"

#include <stdexcept>

#include <QLocale>
#include <QSettings>

namespace ostravel {

namespace {

const QString kSection = QStringLiteral("Ostravel");

struct KeyRow
{
    Settings::Key key;
    const char* name;
    const char* defaultValue;
};

// The one table of the program's keys and their defaults. "Output Folder" defaults to the
// desktop folder and "Snapshot" to "" at start-up but "False" when the samples are loaded:
// those readers give their own.
const KeyRow kKeys[] = {
    {Settings::Key::Option1, "Option1", "1"},
    {Settings::Key::Option2, "Option2", "0"},
    {Settings::Key::Option3, "Option3", "0"},
    {Settings::Key::OutputFolder, "Output Folder", ""},
    {Settings::Key::Extension, "Extension", "*"},
    {Settings::Key::LastFolder, "LastFolder", ""},
    {Settings::Key::LastFolderDot, "LastFolderDot", ""},
    {Settings::Key::Snapshot, "Snapshot", ""},
};

// Indexes the table by the enum's value, so kKeys must list the keys in the enum's order.
const KeyRow& row(Settings::Key key)
{
    return kKeys[int(key)];
}

std::unique_ptr<QSettings> openUserStore()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tervolin"));
}

} // namespace

Settings::Settings() : m_store(openUserStore())
{
    m_fileName = m_store->fileName();
}

Settings::Settings(const QString& iniFile)
    : m_fileName(iniFile), m_store(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{}

Settings::~Settings() = default;

QString Settings::keyName(Key key)
{
    return QString::fromLatin1(row(key).name);
}

// Prefixes the section, so Option1 is stored as "Ostravel/Option1".
static QString storeKey(Settings::Key key)
{
    return kSection + QLatin1Char('/') + Settings::keyName(key);
}

QString Settings::value(Key key) const
{
    return value(key, QString::fromLatin1(row(key).defaultValue));
}

QString Settings::value(Key key, const QString& defaultValue) const
{
    // An absent key gives an invalid QVariant; a key stored as empty text is valid and is returned
    // as empty.
    const QVariant stored = m_store->value(storeKey(key));
    if (!stored.isValid())
        return defaultValue;
    return stored.toString();
}

bool Settings::contains(Key key) const
{
    return m_store->contains(storeKey(key));
}

void Settings::setValue(Key key, const QString& text)
{
    m_store->setValue(storeKey(key), text);
    // Syncing here writes the file at once, and status() afterwards tells whether that write
    // failed.
    m_store->sync();
    if (m_store->status() != QSettings::NoError) {
        throw std::runtime_error(QStringLiteral("The setting \"%1\" could not be saved in %2: %3")
                                     .arg(keyName(key), m_fileName,
                                          m_store->status() == QSettings::AccessError
                                              ? QStringLiteral("the file cannot be written")
                                              : QStringLiteral("the file is damaged"))
                                     .toStdString());
    }
}

bool Settings::option(int index) const
{
    // Any index other than 1 or 2 reads Option3.
    const Key key = index == 1 ? Key::Option1 : index == 2 ? Key::Option2 : Key::Option3;
    return booleanFromText(value(key));
}

void Settings::setOptions(bool option1, bool option2, bool option3)
{
    // Each write throws on failure, so a failed Option1 leaves Option2 and Option3 as they were.
    setValue(Key::Option1, textFromBoolean(option1));
    setValue(Key::Option2, textFromBoolean(option2));
    setValue(Key::Option3, textFromBoolean(option3));
}

bool booleanFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // When the text is neither word, the C locale decides whether it is a number: "2.5" is true,
    // "0" is false and "yes" throws.
    bool numeric = false;
    const double number = QLocale::c().toDouble(trimmed, &numeric);
    if (numeric)
        return number != 0;
    throw std::runtime_error(QStringLiteral("Type mismatch: \"%1\" is not True, False or a number")
                                 .arg(text)
                                 .toStdString());
}

} // namespace ostravel
