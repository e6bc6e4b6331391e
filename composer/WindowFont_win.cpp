#include "composer/ControlPlacement.h"
#include "composer/WindowFont.h"
#include "platform/WindowsApi.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

namespace tellwisp {

namespace {

const QString DesignFontFamily = QStringLiteral("Tahoma");

// The message font's height as Windows ships it, in pixels at 96 dpi: Segoe UI at 9 pt on every
// Windows that Qt 6.8 runs on (their East Asian UI faces too), Tahoma at 8 pt where it is the
// message font (Wine, and Windows XP before).
double DefaultMessageFontPixels(const QString& family)
{
    return family.compare(DesignFontFamily, Qt::CaseInsensitive) == 0 ? 11 : 12;
}

// How much larger than by default the system's message font is: what Settings > Accessibility >
// Text size sets. Read at 96 dpi, so that the scale factor, which Qt applies to the whole
// window, is not counted twice. Never below 1, as the window on Linux never shrinks.
double TextSizeRatio()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0,
                                    USER_DEFAULT_SCREEN_DPI)) {
        return 1;
    }
    const LOGFONTW& font = metrics.lfMessageFont;
    // A negative height is the character height that the font's size names; Windows writes
    // those (a positive one would be the cell's, a little larger).
    const double pixels = qAbs(font.lfHeight);
    const double byDefault = DefaultMessageFontPixels(QString::fromWCharArray(font.lfFaceName));
    return qMax(1.0, pixels / byDefault);
}

} // namespace

void UseDesignFont(QWidget& window)
{
    // A stripped-down system may lack it: the window then keeps Qt's font for Windows, the
    // system's message font, and its layout scales with that font's size.
    if (!QFontDatabase::hasFamily(DesignFontFamily)) {
        return;
    }
    QFont font = window.font();
    font.setFamilies({DesignFontFamily});
    // Pixels rather than points: the design's height -11 is 11 pixels at 96 dpi, and Qt turns
    // pixels into the screen's at its scale factor, together with the rectangles. A larger text
    // size enlarges the font, and the rectangles scale with its pixel size (ControlPlacement.h),
    // so the window keeps the design's proportions.
    font.setPixelSize(qRound(DesignTextPixelSize * TextSizeRatio()));
    window.setFont(font);
}

} // namespace tellwisp
