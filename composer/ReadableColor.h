#pragma once

// Text colours that stay readable on the desktop's own palette.

#include <QColor>

namespace tellwisp {

// The contrast chosen colours aim at: a little more than the 4.5 that normal text needs to read
// well (WCAG 2, level AA), because anti-aliased text as drawn measures a little less than its
// colour.
inline constexpr double AimedContrast = 4.7;

// The contrast ratio of two opaque colours as WCAG 2 defines it: 1 (the same) to 21.
double ContrastRatio(const QColor& first, const QColor& second);

// The designed colour where it reaches AimedContrast on the background. Elsewhere the colour of
// the same hue and saturation, darker or lighter, whose lightness is nearest the design's among
// those that reach it; where none does, the one with the most contrast.
QColor ReadableColor(const QColor& designed, const QColor& background);

} // namespace tellwisp
