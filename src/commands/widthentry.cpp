/*
 * Classifies the text typed at the width prompt as empty, not numeric, out of range once rounded,
 * or a valid n.
 */
#include "commands/widthentry.h"

#include <cfenv>
#include <cmath>

#include "engine/wrapmode.h"

namespace ostravel {

WidthEntry parseWidthEntry(const QString& text, const QLocale& locale)
{
    if (text.isEmpty())
        return {WidthEntry::Empty, 0};
    const QString trimmed = text.trimmed();
    bool numeric = false;
    double value = locale.toDouble(trimmed, &numeric);
    if (!numeric)
        value = QLocale::c().toDouble(trimmed, &numeric);
    // Text made only of blanks trims to empty, which counts as not numeric rather than Empty.
    if (!numeric || trimmed.isEmpty())
        return {WidthEntry::NotNumeric, 0};
    // nearbyint rounds halves to even in the default rounding mode, which we make sure of.
    const int savedMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(savedMode);
    // For example, 2.5 rounds to 2 and 3.5 rounds to 4, while 0.4 rounds to 0 and is out of range.
    if (!std::isfinite(rounded) || rounded < kMinWrapWidth || rounded > kMaxWrapWidth)
        return {WidthEntry::OutOfRange, 0};
    return {WidthEntry::Valid, int(rounded)};
}

} // namespace ostravel
