#pragma once

// Placing the window's controls with the desktop's font.
//
// The design's rectangles describe the window at an 11 px font. At a larger font every
// rectangle, and the window, scale by the font's pixel size over 11 (never below 1), so the
// window keeps the design's proportions. A font family wider than the design's may still need
// more room for a caption: such a control grows to the right (or, when its right edge is fixed,
// to the left) until its text fits, and the window code moves its neighbours on.

#include <QFont>
#include <QRect>

class QWidget;

namespace tellwisp {

// The design's text size and the smaller size of the web-site link, in pixels.
inline constexpr double DesignTextPixelSize = 11;
inline constexpr double DesignLinkPixelSize = 9;

// The size of a font in pixels, on a device with this many logical dots per inch.
double PixelSize(const QFont& font, int logicalDpi);

// The font at `ratio` times its size; bold or not.
QFont ScaledFont(QFont font, double ratio, bool bold = false);

// Turns design pixels into the window's pixels.
class DesignScale
{
public:
    explicit DesignScale(double textPixelSize);

    int operator()(int designPixels) const;
    // The rectangle's edges are scaled rather than its size, so that controls that touch in the
    // design still touch and rounding never opens or closes a gap.
    QRect Rect(int left, int top, int width, int height) const;

private:
    double factor_;
};

// Places a control at a rectangle, grown to the right (and up and down alike) where its text
// needs more room.
void Place(QWidget* control, const QRect& rect);

// The same for a control whose right edge is fixed: it grows to the left.
void PlaceRightAligned(QWidget* control, const QRect& rect);

} // namespace tellwisp
