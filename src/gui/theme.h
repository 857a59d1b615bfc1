#pragma once

#include <QCursor>
#include <QList>
#include <QString>

class QWidget;

namespace ostravel {

// The optional skin: when "x/o.cjs" lies beside the program, the window and its option
// buttons, check boxes, frames and labels take the button-face colour and the file's Qt
// style sheet is applied. Without it nothing happens. Throws when the file cannot be read
// or is damaged (not text, or its braces do not pair); colours already set stay set.
void ApplySkin(QWidget& window, const QList<QWidget*>& controls, const QString& programFolder);

// A pointer image file (.cur or .ico) with the hot spot its header records. Throws when the
// file cannot be read as an image.
QCursor loadPointerFile(const QString& path);

} // namespace ostravel
