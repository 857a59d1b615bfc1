#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace ostravel {

// A file name on Linux is bytes, and not every name is UTF-8. Paths travel through the
// program as QString all the same, losslessly: a byte that is not part of valid UTF-8 is
// carried as the lone surrogate U+DC80 ... U+DCFF, which no valid UTF-8 decodes to, and
// turns back into that byte on the way to the system. For a UTF-8 name the two are
// QString::fromUtf8 and toUtf8 (QFile::decodeName and encodeName); those would put U+FFFD in
// place of the other bytes, and such a name could not be opened again.
QString pathFromBytes(QByteArrayView bytes);
QByteArray pathToBytes(QStringView path);

// True when the bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF): the names a pathFromBytes() string holds no stand-in for.
bool isUtf8(QByteArrayView bytes);

} // namespace ostravel
