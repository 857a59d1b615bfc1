#pragma once

#include <QString>

namespace ostravel {

inline const QString kProductName = QStringLiteral("Ostravel");

// The shorter name that captions the program's message and input boxes.
QString applicationTitle(const QString& productName = kProductName);

} // namespace ostravel
