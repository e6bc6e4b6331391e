#include "composer/ReadableColor.h"

#include <cmath>

namespace tellwisp {

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

QColor ReadableColor(const QColor& designed, const QColor& background)
{
    if (ContrastRatio(designed, background) >= AimedContrast) {
        return designed;
    }
    // Luminance grows with lightness, so the shades that reach the aim lie towards black, towards
    // white, or (on a background of middle grey) nowhere. The one nearest the design is taken,
    // or where none reaches the aim, the one that comes closest to it.
    const QColor hsl = designed.toHsl();
    QColor nearest;
    int nearestDistance = 256;
    QColor strongest;
    double strongestContrast = 0;
    for (int lightness = 0; lightness <= 255; ++lightness) {
        const QColor shade = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        const double contrast = ContrastRatio(shade, background);
        const int distance = qAbs(lightness - hsl.lightness());
        if (contrast >= AimedContrast && distance < nearestDistance) {
            nearest = shade;
            nearestDistance = distance;
        }
        if (contrast > strongestContrast) {
            strongest = shade;
            strongestContrast = contrast;
        }
    }
    return nearest.isValid() ? nearest : strongest;
}

} // namespace tellwisp
