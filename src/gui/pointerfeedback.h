#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace ostravel {

class WindowPointer;

// The hand over the push buttons and the default pointer over the window's other surfaces,
// at every movement, but never in place of the hourglass of a command at work.
class PointerFeedback : public QObject
{
    Q_OBJECT

public:
    PointerFeedback(WindowPointer& pointer, const QList<QWidget*>& buttons,
                    const QList<QWidget*>& surfaces, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowPointer& m_pointer;
    QList<QObject*> m_buttons;
};

} // namespace ostravel
