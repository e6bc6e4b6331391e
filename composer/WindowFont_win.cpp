#include "composer/ControlPlacement.h"
#include "composer/WindowFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

namespace tellwisp {

namespace {
const QString DesignFontFamily = QStringLiteral("Tahoma");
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
    // pixels into the screen's at its scale factor, together with the rectangles.
    font.setPixelSize(qRound(DesignTextPixelSize));
    window.setFont(font);
}

} // namespace tellwisp
