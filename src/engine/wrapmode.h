#pragma once

#include <optional>

#include <QString>

namespace ostravel {

// The three ways of breaking lines, in the order of the window's option buttons.
enum class WrapMode {
    AfterNWords,           // a break after every n words
    AfterNChars,           // a break after every n characters
    AfterNCharsWholeWords, // a break before a word that would carry the line past n characters
};

// n is held as a signed 16-bit number by the front ends; the modes are defined from 1 up.
inline constexpr int kMinWrapWidth = 1;
inline constexpr int kMaxWrapWidth = 32767;

// "n must be a whole number from 1 to 32767": the one statement of n's range, which the
// front ends end in their own ways.
QString wrapWidthRangeText();

// Throws std::invalid_argument with a message a user can read when n is out of range.
void checkWrapWidth(int n);

// The names used on the command line: "words", "chars", "whole-words".
QString wrapModeName(WrapMode mode);
std::optional<WrapMode> wrapModeFromName(const QString& name);

} // namespace ostravel
