#pragma once

#include <QString>

class QWidget;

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
};

// Qt's message and input boxes, modal to the parent.
class QtDialogs : public Dialogs
{
public:
    explicit QtDialogs(QWidget* parent) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    void showMessage(const QString& title, const QString& text) override;
    void showWarning(const QString& title, const QString& text) override;
    bool askYesNo(const QString& title, const QString& text) override;
    QString askText(const QString& title, const QString& prompt,
                    const QString& initial) override;

private:
    QWidget* m_parent;
};

// CR LF and lone CR as line breaks, so "\r\r" shows as one empty line.
QString displayText(QString text);

} // namespace ostravel
