#include "commands/apptitle.h"

namespace ostravel {

QString applicationTitle(const QString& productName)
{
    // The title drops the product name's last word, then more words while it is longer than
    // 40 characters. A one-word name has no word to drop and would leave nothing, so it is
    // its own title: "Ostravel" is captioned "Ostravel".
    QString title = productName;
    qsizetype blank = title.lastIndexOf(QLatin1Char(' '));
    if (blank < 0)
        return title;
    do {
        title.truncate(blank);
        blank = title.lastIndexOf(QLatin1Char(' '));
    } while (title.size() > 40 && blank >= 0);
    return title;
}

} // namespace ostravel
