#pragma once

#include <QLocale>
#include <QString>

namespace ostravel {

// What the user typed at the "Enter n" prompt.
struct WidthEntry
{
    enum Kind {
        Empty,      // also what cancelling gives: the command ends quietly
        NotNumeric, // "Must be a numeric entry."
        OutOfRange, // numeric, but not 1 ... 32767 once rounded
        Valid,
    };
    Kind kind = Empty;
    int n = 0;
};

// Numeric means the text reads as a number in the given locale or in plain C form (blanks
// around it allowed). It is rounded to a whole number, halves to the even neighbour.
WidthEntry parseWidthEntry(const QString& text, const QLocale& locale = QLocale::system());

} // namespace ostravel
