/*
 * Filters the paint events of a widget and its parent: whichever is painting draws itself first,
 * then gets strips in the widget's foreground colour on top.
 */
#include "composer/WholeFrame.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace tellwisp {

WholeFrame::WholeFrame(QWidget* widget) : QObject(widget), widget_(widget)
{
    widget->installEventFilter(this);
    widget->parentWidget()->installEventFilter(this);
}

bool WholeFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !widget_->isVisible()) {
        return QObject::eventFilter(watched, event);
    }
    // The painted widget paints first (event() is public through QObject); the strips go on top.
    static_cast<QObject*>(watched)->event(event);
    auto* painted = static_cast<QWidget*>(watched);
    // The painter uses the painted widget's own coordinates: rect() starts at 0,0, while
    // geometry() is the widget's place in its parent.
    const QRectF frame = painted == widget_ ? QRectF(widget_->rect()) : QRectF(widget_->geometry());
    const QColor colour = widget_->palette().color(widget_->foregroundRole());
    QPainter painter(painted);
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 1), colour);
    painter.fillRect(QRectF(frame.left(), frame.bottom(), frame.width(), 1), colour);
    painter.fillRect(QRectF(frame.left(), frame.top(), 1, frame.height()), colour);
    painter.fillRect(QRectF(frame.right(), frame.top(), 1, frame.height()), colour);
    // The event is already handled; returning false would paint the widget again, over the strips.
    return true;
}

} // namespace tellwisp
