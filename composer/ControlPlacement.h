#pragma once

// Placing the window's controls at their designed rectangles with the desktop's font, which
// may need more room than the design gave.

#include <QFont>

class QWidget;

namespace tellwisp {

// Text size of the window and of the web-site link, in pixels.
inline constexpr int TextPixelSize = 11;
inline constexpr int LinkPixelSize = 9;
// Right edge of the memo and the fields; the counters line up with it.
inline constexpr int RightEdge = 566;
// Between a counter and its caption, and between a caption and its value.
inline constexpr int Gap = 6;

QFont WithPixelSize(QFont font, int pixelSize, bool bold = false);

// Places a control at its designed rectangle; where its caption needs more room, it grows to the
// right rather than cutting the caption.
void Place(QWidget* control, int left, int top, int width, int height);

// The same for a control whose right edge is fixed: it grows to the left.
void PlaceRightAligned(QWidget* control, int right, int top, int width, int height);

} // namespace tellwisp
