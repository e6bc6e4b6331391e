#pragma once

// Text colours that stay readable on the desktop's own palette.

#include <QColor>

namespace tellwisp {

// The least contrast of normal text to its background that reads well (WCAG 2, level AA).
inline constexpr double ReadableContrast = 4.5;

// The contrast ratio of two opaque colours as WCAG 2 defines it: 1 (the same) to 21.
double ContrastRatio(const QColor& first, const QColor& second);

// Whether a background is dark: white text stands out on it more than black text does.
bool IsDark(const QColor& background);

// The designed colour on a light background. On a dark one, where a designed dark green or blue
// would vanish, the colour of the same hue and saturation with the least lightness that reaches
// ReadableContrast (or the lightest there is, where none reaches it).
QColor ReadableColor(const QColor& designed, const QColor& background);

} // namespace tellwisp
