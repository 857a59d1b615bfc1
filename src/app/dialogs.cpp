/*
 * Implements the Dialogs seam with Qt's modal boxes. Each box is parented to m_parent and shows
 * its text after displayText has turned carriage returns into line breaks.
 */
#include "dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace ostravel {

QString displayText(QString text)
{
    // CR LF must be replaced before lone CR: in the other order "a\r\nb" would become "a\n\nb",
    // two breaks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void QtDialogs::showMessage(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, displayText(text), QMessageBox::Ok, m_parent);
    box.exec();
}

void QtDialogs::showWarning(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, displayText(text), QMessageBox::Ok, m_parent);
    box.exec();
}

bool QtDialogs::askYesNo(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title, displayText(text),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::askText(const QString& title, const QString& prompt, const QString& initial)
{
    bool accepted = false;
    // A cancelled dialog returns the empty string even when text was typed, so callers cannot tell
    // a cancel from an empty entry.
    const QString text = QInputDialog::getText(m_parent, title, displayText(prompt),
                                               QLineEdit::Normal, initial, &accepted);
    return accepted ? text : QString();
}

} // namespace ostravel
