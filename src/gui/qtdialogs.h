#pragma once

#include "commands/dialogs.h"

class QWidget;

namespace ostravel {

// Qt's message and input boxes, modal to the parent.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void showMessage(const QString& title, const QString& text) override;
    void showWarning(const QString& title, const QString& text) override;
    bool askYesNo(const QString& title, const QString& text) override;
    QString askText(const QString& title, const QString& prompt, const QString& initial) override;
    QStringList openFileNames(const QString& title, const QStringList& filters) override;
    QString existingFolder(const QString& caption, const QString& initialFolder) override;

private:
    QWidget* m_parent;
};

// CR LF and lone CR as line breaks, so "\r\r" shows as one empty line.
QString displayText(QString text);

} // namespace ostravel
