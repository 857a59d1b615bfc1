#pragma once

#include <memory>

#include <QString>

class QSettings;

namespace ostravel {

// The per-user store of the program's choices: text values under the application
// "Tervolin" and the section "Ostravel", one INI file in the user's configuration folder.
// Every key and its default is named here and nowhere else. Every write is flushed at once,
// so nothing is lost if the program dies; a write that cannot be saved throws.
class Settings
{
public:
    enum class Key {
        Option1,
        Option2,
        Option3,
        OutputFolder,
        Extension,
        LastFolder,
        LastFolderDot,
        Snapshot
    };

    Settings();                                // the user's own store
    explicit Settings(const QString& iniFile); // a store in this file (tests)
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    static QString keyName(Key key);

    // The stored text, or the key's default when the key is absent; an empty stored text is
    // returned as empty.
    QString value(Key key) const;
    // The same with a default of the caller's (the desktop folder, the Snapshot defaults).
    QString value(Key key, const QString& defaultValue) const;
    bool contains(Key key) const;
    void setValue(Key key, const QString& text);

    // The wrap-mode keys read as Booleans: "True"/"False" in any case, or a number (0 is
    // false). Throws std::runtime_error for anything else.
    bool option(int index) const; // 1 ... 3
    // Writes all three, in order, as "True" or "False".
    void setOptions(bool option1, bool option2, bool option3);

    const QString& fileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QSettings> m_store;
};

// The conversion of a stored text to a Boolean; throws std::runtime_error ("Type mismatch").
bool booleanFromText(const QString& text);
inline QString textFromBoolean(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace ostravel
