#include "gui/pointerfeedback.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "commands/windowpointer.h"

namespace ostravel {

PointerFeedback::PointerFeedback(WindowPointer& pointer, const QList<QWidget*>& buttons,
                                 const QList<QWidget*>& surfaces, QObject* parent)
    : QObject(parent), m_pointer(pointer)
{
    for (QWidget* widget : buttons + surfaces) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
    for (QWidget* button : buttons)
        m_buttons.append(button);
}

bool PointerFeedback::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove && event->type() != QEvent::Enter)
        return false;
    if (m_pointer.isBusy())
        return false;
    if (m_buttons.contains(watched)) {
        m_pointer.setPointer(Pointer::Custom);
        return false;
    }
    // A move over a button that the button leaves unhandled comes on to the surface around
    // it; the button under the pointer has had its say.
    if (event->type() == QEvent::MouseMove) {
        auto* surface = static_cast<QWidget*>(watched);
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        for (QWidget* under = surface->childAt(at); under && under != surface;
             under = under->parentWidget()) {
            if (m_buttons.contains(under))
                return false;
        }
    }
    m_pointer.setPointer(Pointer::Default);
    return false;
}

} // namespace ostravel
