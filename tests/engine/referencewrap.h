#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include "engine/wrapmode.h"

// The wrap rules written out word by word, as plainly as they read: the yardstick for the
// fast engine in randomised comparisons.
QByteArray referenceWrap(ostravel::WrapMode mode, int n, QByteArrayList lines);

// Lines of a raw text cut the plain way: at CR LF, LF or a lone CR; no line after a final
// line end; an empty text is one empty line.
QByteArrayList referenceSplitLines(const QByteArray& text);
