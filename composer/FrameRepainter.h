#pragma once

#include <QObject>

class QWidget;

namespace tellwisp {

// Keeps a widget's plain one-pixel frame whole at fractional scale factors (1.25, 1.5).
//
// There the style's frame line can land on a row of device pixels just outside the widget's
// clip and vanish (at 1.25, the memo's bottom line). So once the widget has painted
// itself, its frame is painted again as four filled strips: a filled strip always covers the
// device row whose centre it holds, and that row lies inside the widget.
class FrameRepainter : public QObject
{
public:
    // `widget` must have a plain frame one pixel wide in its foreground colour.
    explicit FrameRepainter(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tellwisp
