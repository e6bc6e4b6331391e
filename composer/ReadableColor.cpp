#include "composer/ReadableColor.h"

namespace tellwisp {

namespace {

// x to the power 2.4 for x in (0, 1], as the twelfth power of its fifth root, found by Newton's
// method. libm is mapped anyway (libstdc++ and QtCore need it), but std::pow would be the only
// call into its tables at start-up, whose pages count in peak memory (bench/README.md); and
// 2.4 = 12 / 5 needs no more than this.
double PowerTwoPointFour(double x)
{
    double root = 1; // from above, for x <= 1: the steps then never overshoot
    for (int step = 0; step < 64; ++step) {
        const double fourth = (root * root) * (root * root);
        const double next = (4 * root + x / fourth) / 5;
        if (next >= root)
            break;
        root = next;
    }
    const double square = root * root;
    const double sixth = square * square * square;
    return sixth * sixth;
}

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : PowerTwoPointFour((channel + 0.055) / 1.055);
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
