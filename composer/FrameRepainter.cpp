/*
 * Handles a widget's paint event in its place: a direct event() call, which skips event filters
 * and so cannot recurse, draws the widget, then its edges are filled on top.
 */
#include "composer/FrameRepainter.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace tellwisp {

FrameRepainter::FrameRepainter(QWidget* widget) : QObject(widget)
{
    // The widget is also the parent, so the filter is deleted with it.
    widget->installEventFilter(this);
}

bool FrameRepainter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint) {
        return QObject::eventFilter(watched, event);
    }
    // The widget paints first (event() is public through QObject); the strips go on top.
    static_cast<QObject*>(watched)->event(event);
    auto* widget = static_cast<QWidget*>(watched);
    const QRect frame = widget->rect();
    const QColor colour = widget->palette().color(widget->foregroundRole());
    QPainter painter(widget);
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), colour);
    // QRect::bottom() is top + height - 1: for a height of 38 it is 37, the last row inside.
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), colour);
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), colour);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), colour);
    // Ends delivery here; otherwise the widget would paint a second time, over the strips.
    return true;
}

} // namespace tellwisp
