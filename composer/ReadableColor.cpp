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

bool IsDark(const QColor& background)
{
    return ContrastRatio(background, Qt::white) > ContrastRatio(background, Qt::black);
}

QColor ReadableColor(const QColor& designed, const QColor& background)
{
    if (!IsDark(background)) {
        return designed;
    }
    const QColor hsl = designed.toHsl();
    QColor lightest = hsl;
    for (int lightness = hsl.lightness(); lightness <= 255; ++lightness) {
        lightest = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (ContrastRatio(lightest, background) >= ReadableContrast) {
            break;
        }
    }
    return lightest.toRgb();
}

} // namespace tellwisp
