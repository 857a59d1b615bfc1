#pragma once

#include <functional>

#include <QString>

namespace ostravel {

class Dialogs;
class FileList;
class Settings;

inline const QString kScrambleKey = QStringLiteral("quadrant");
inline const QString kOpenSamplesQuestion =
    QStringLiteral("Would you like this software to open the folder where these sample files "
                   "are stored (so that you can view them before working with them)?");

// The keyed shift that keeps the sample record from being read at a glance: each byte of
// the text's UTF-8 form is shifted by a byte of the key, cycling through the key, and kept
// within 1 ... 255; the result holds those codes as characters (Latin-1). Unscrambling a
// scrambled text gives it back whenever it holds no NUL.
QString ScrambleText(const QString& text, const QString& key,
                     const std::function<void()>& yield = {});
QString UnscrambleText(const QString& text, const QString& key,
                       const std::function<void()>& yield = {});

// The Samples folder beside the program.
QString samplesFolder(const QString& programFolder);

// Records the full paths of the files in the Samples folder, scrambled, as "Snapshot". A
// missing or empty folder records the empty text, so the next start tries again.
void SaveSamplesSnapshot(Settings& settings, const QString& programFolder,
                         const std::function<void()>& yield = {});

// What Load Sample/Example Files needs around it.
struct SampleContext
{
    FileList& list;
    Settings& settings;
    Dialogs& dialogs;
    QString title;
    QString programFolder;
    std::function<void(const QString& folder)> openFolder; // in the file manager
    std::function<void()> yield;
};

// Appends every recorded sample that still exists and is not listed yet, then offers to
// open the Samples folder.
void LoadSampleFiles(const SampleContext& context);

} // namespace ostravel
