#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ostravel {

// A name as a message on standard error shows it: as it is when it is UTF-8 without control
// characters, else in the shell-escape form of `ls --quoting-style=shell-escape`, which a
// shell reads back as the same bytes ('a'$'\n''b'). So one message is always one line, and no
// name can send the terminal a control sequence. path is in the form of pathFromBytes().
QString quotedName(const QString& path);

// True when the bytes are not UTF-8 or hold a control character (C0, DEL or C1).
bool needsQuoting(QByteArrayView name);

// The shell-escape form of any bytes, quoted whether they need it or not.
QByteArray shellEscaped(QByteArrayView name);

} // namespace ostravel
