#include "wrapmode.h"

#include <stdexcept>
#include <string>

namespace ostravel {

void checkWrapWidth(int n)
{
    if (n < kMinWrapWidth || n > kMaxWrapWidth) {
        throw std::invalid_argument("n must be a whole number from " +
                                    std::to_string(kMinWrapWidth) + " to " +
                                    std::to_string(kMaxWrapWidth) + ", not " + std::to_string(n));
    }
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
    for (auto mode :
         {WrapMode::AfterNWords, WrapMode::AfterNChars, WrapMode::AfterNCharsWholeWords}) {
        if (name == wrapModeName(mode))
            return mode;
    }
    return std::nullopt;
}

} // namespace ostravel
