#pragma once

#include <functional>

#include <QByteArray>
#include <QByteArrayList>

#include "wrapmode.h"

namespace ostravel {

// Called once per input line, before it is wrapped, with how far the text has got (percent).
using LineProgress = std::function<void(double percent)>;

// Wraps the lines of one text (UTF-8 bytes, without line ends) and returns the whole output,
// every line ended by CR LF. An empty list gives an empty output. Each line goes through the
// streaming core followed by a line end, so a CR or LF inside a line given here ends a line
// there, as it would in a file (and a CR at a line's very end pairs with that line's own
// end); ReadTextLines never gives such lines. Throws std::invalid_argument when n is
// outside 1 ... 32767.
QByteArray WrapText(WrapMode mode, int n, const QByteArrayList& lines,
                    const LineProgress& progress = {});

} // namespace ostravel
