#pragma once

#include <QObject>

class QWidget;

namespace tellwisp {

// Keeps a widget's plain one-pixel frame whole at fractional scale factors (1.25, 1.5).
//
// There a frame's edge can fall on a row of device pixels that Qt gives to the widget when it
// paints the widget, but to the parent when it repaints the parent, which then covers the edge
// with its background. So the frame is drawn as four filled strips by both: after the widget
// has painted itself, and after the parent has. Whichever paints that row last, the frame shows.
class WholeFrame : public QObject
{
public:
    // `widget` must have a plain frame one pixel wide in its foreground colour, and a parent.
    explicit WholeFrame(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
};

} // namespace tellwisp
