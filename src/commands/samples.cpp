/*
 * Scrambles and recovers the sample record stored as "Snapshot". shiftCodes adds or subtracts a
 * cycling key byte to each byte, yielding through a YieldThrottle as it goes. SaveSamplesSnapshot
 * lists the Samples folder, joins the full paths with "|" and stores them scrambled;
 * LoadSampleFiles unscrambles the record, splits it back and appends the files it names.
 */
#include "commands/samples.h"

#include "commands/dialogs.h"
#include "commands/filelist.h"
#include "commands/settings.h"
#include "scan/folderscan.h"
#include "scan/pathtests.h"
#include "scan/yieldthrottle.h"

namespace ostravel {

namespace {

// Walks the codes with the key cycling beside them; shift gives the new code of each.
template <class Shift>
QByteArray shiftCodes(const QByteArray& codes, const QByteArray& key,
                      const std::function<void()>& yield, Shift&& shift)
{
    QByteArray result(codes.size(), Qt::Uninitialized);
    YieldThrottle yieldNowAndThen(yield);
    for (qsizetype i = 0; i < codes.size(); ++i) {
        yieldNowAndThen();
        const int c = static_cast<unsigned char>(codes[i]);
        // An empty key leaves every code unchanged; otherwise byte i uses key byte i % size, so
        // with a three-byte key the fourth byte uses the first key byte again.
        const int k = key.isEmpty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
        result[i] = char(shift(c, k));
    }
    return result;
}

} // namespace

QString ScrambleText(const QString& text, const QString& key, const std::function<void()>& yield)
{
    // Sums above 255 wrap down by 255: code 200 with key byte 100 gives 300, which is stored as
    // 45.
    const QByteArray codes = shiftCodes(text.toUtf8(), key.toUtf8(), yield, [](int c, int k) {
        const int v = c + k;
        return v > 255 ? v - 255 : v;
    });
    // Latin-1 keeps one character per byte, so UnscrambleText's toLatin1 gets the same bytes back.
    return QString::fromLatin1(codes);
}

QString UnscrambleText(const QString& text, const QString& key, const std::function<void()>& yield)
{
    const QByteArray codes = shiftCodes(text.toLatin1(), key.toUtf8(), yield, [](int c, int k) {
        const int v = c - k;
        // The inverse of the scramble: 45 minus 100 is -55, and adding 255 gives 200 again.
        return v < 1 ? v + 255 : v;
    });
    return QString::fromUtf8(codes);
}

QString samplesFolder(const QString& programFolder)
{
    return programFolder + QStringLiteral("/Samples");
}

void SaveSamplesSnapshot(Settings& settings, const QString& programFolder,
                         const std::function<void()>& yield)
{
    const QString folder = samplesFolder(programFolder);
    QStringList paths;
    if (FolderExists(folder)) {
        for (const QString& name : ListFilesInFolder(folder, QStringLiteral("*.*")))
            paths.append(folder + QLatin1Char('/') + name);
    }
    settings.setValue(Settings::Key::Snapshot,
                      ScrambleText(paths.join(QLatin1Char('|')), kScrambleKey, yield));
}

void LoadSampleFiles(const SampleContext& context)
{
    const QString record =
        UnscrambleText(context.settings.value(Settings::Key::Snapshot, QStringLiteral("False")),
                       kScrambleKey, context.yield);
    // Splitting an empty text would give one empty part, so an empty record yields no paths at
    // all.
    const QStringList parts = record.isEmpty() ? QStringList() : record.split(QLatin1Char('|'));
    for (const QString& part : parts) {
        if (FileExistsByDate(part) && !context.list.hasItem(part))
            context.list.append(part);
    }
    if (context.dialogs.askYesNo(context.title, kOpenSamplesQuestion))
        context.openFolder(samplesFolder(context.programFolder));
}

} // namespace ostravel
