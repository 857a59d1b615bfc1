#pragma once

#include <QString>
#include <QStringList>

namespace ostravel {

// The one seam for the program's modal dialogs: the program shows Qt's, tests answer them
// with a scripted stand-in. Texts are passed as the program builds them, carriage returns
// included; only the shown box turns them into line breaks.
class Dialogs
{
public:
    virtual ~Dialogs() = default;
    // OK only, no icon.
    virtual void showMessage(const QString& title, const QString& text) = 0;
    // OK only, warning icon.
    virtual void showWarning(const QString& title, const QString& text) = 0;
    // Yes and No, no icon; true for Yes.
    virtual bool askYesNo(const QString& title, const QString& text) = 0;
    // A line of text, prefilled; the empty text when cancelled.
    virtual QString askText(const QString& title, const QString& prompt,
                            const QString& initial) = 0;
    // Files to open, as full paths in the dialog's order; none when cancelled. The first
    // filter is active when the dialog opens.
    virtual QStringList openFileNames(const QString& title, const QStringList& filters) = 0;
    // A folder, opening at initialFolder when it exists; the empty text when cancelled.
    virtual QString existingFolder(const QString& caption, const QString& initialFolder) = 0;
};

} // namespace ostravel
