#include "composer/ControlPlacement.h"

#include <QWidget>

namespace tellwisp {

QFont WithPixelSize(QFont font, int pixelSize, bool bold)
{
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void Place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, qMax(width, control->sizeHint().width()), height);
}

void PlaceRightAligned(QWidget* control, int right, int top, int width, int height)
{
    const int grownWidth = qMax(width, control->sizeHint().width());
    control->setGeometry(right - grownWidth, top, grownWidth, height);
}

} // namespace tellwisp
