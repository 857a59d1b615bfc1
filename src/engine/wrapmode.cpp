/*
 * Holds the text form of n's range, the check against it, and the mapping between WrapMode values
 * and their command-line names. The name lookup is built on wrapModeName, so each name is spelled
 * once.
 */
#include "engine/wrapmode.h"

#include <stdexcept>

namespace ostravel {

QString wrapWidthRangeText()
{
    return QStringLiteral("n must be a whole number from %1 to %2")
        .arg(kMinWrapWidth)
        .arg(kMaxWrapWidth);
}

void checkWrapWidth(int n)
{
    if (n < kMinWrapWidth || n > kMaxWrapWidth)
        throw std::invalid_argument(
            (wrapWidthRangeText() + QStringLiteral(", not %1").arg(n)).toStdString());
}

QString wrapModeName(WrapMode mode)
{
    switch (mode) {
    case WrapMode::AfterNWords:
        return QStringLiteral("words");
    case WrapMode::AfterNChars:
        return QStringLiteral("chars");
    case WrapMode::AfterNCharsWholeWords:
        return QStringLiteral("whole-words");
    }
    return {};
}

std::optional<WrapMode> wrapModeFromName(const QString& name)
{
    // The names are compared exactly, so case matters; an unknown name yields nullopt.
    for (auto mode :
         {WrapMode::AfterNWords, WrapMode::AfterNChars, WrapMode::AfterNCharsWholeWords}) {
        if (name == wrapModeName(mode))
            return mode;
    }
    return std::nullopt;
}

} // namespace ostravel
