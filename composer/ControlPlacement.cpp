#include "composer/ControlPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <cmath>

namespace tellwisp {

double PixelSize(const QFont& font, int logicalDpi)
{
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    return font.pointSizeF() * logicalDpi / 72.0;
}

QFont ScaledFont(QFont font, double ratio, bool bold)
{
    if (font.pixelSize() > 0) {
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * ratio)));
    } else {
        font.setPointSizeF(font.pointSizeF() * ratio);
    }
    font.setBold(bold);
    return font;
}

DesignScale::DesignScale(double textPixelSize)
    : factor_(qMax(1.0, textPixelSize / DesignTextPixelSize))
{}

int DesignScale::operator()(int designPixels) const
{
    return int(std::lround(designPixels * factor_));
}

QRect DesignScale::Rect(int left, int top, int width, int height) const
{
    const int scaledLeft = (*this)(left);
    const int scaledTop = (*this)(top);
    return QRect(scaledLeft, scaledTop, (*this)(left + width) - scaledLeft,
                 (*this)(top + height) - scaledTop);
}

namespace {

// The width and height a control needs so that its text is not cut.
QSize TextRoom(const QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label && label->textFormat() == Qt::PlainText && !label->wordWrap() &&
        label->indent() < 0) {
        // A caption laid out once, to the size QLabel::sizeHint() gives it, which would lay it
        // out three times over (for the minimum size too) before the window can be shown.
        label->ensurePolished(); // as sizeHint() does: the style may set the font
        const QMargins margins = label->contentsMargins();
        const int margin = 2 * label->margin();
        return label->fontMetrics().size(0, label->text()) +
               QSize(margins.left() + margins.right() + margin,
                     margins.top() + margins.bottom() + margin);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return QSize(0, edit->sizeHint().height());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        // The caption in the style's contents rectangle with the button's margin around it,
        // without the style's minimum width: the design's buttons are narrower than some
        // styles' least.
        button->ensurePolished();
        const QStyle* style = button->style();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        if (button->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        // The caption measured once, as sizeHint() measures it, and the height sizeHint() makes
        // of it: asking sizeHint() itself would measure the caption a second time.
        const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        option.rect = QRect(QPoint(), text);
        const int height =
            style->sizeFromContents(QStyle::CT_PushButton, &option, text, button).height();
        option.rect = QRect(0, 0, 1000, height);
        const int frame =
            option.rect.width() -
            style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
        const int width =
            text.width() + frame + style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        return QSize(width, height);
    }
    return control->sizeHint();
}

// A taller text grows its control up and down alike, so that its line stays where it was. The
// text is measured once: a measurement is a text layout, the costliest step of placing.
void PlaceGrown(QWidget* control, const QRect& rect, bool growLeft)
{
    const QSize room = TextRoom(control);
    const int width = qMax(rect.width(), room.width());
    const int height = qMax(rect.height(), room.height());
    const int top = rect.top() - (height - rect.height() + 1) / 2;
    control->setGeometry(growLeft ? rect.right() + 1 - width : rect.left(), top, width, height);
}

} // namespace

void Place(QWidget* control, const QRect& rect)
{
    PlaceGrown(control, rect, false);
}

void PlaceRightAligned(QWidget* control, const QRect& rect)
{
    PlaceGrown(control, rect, true);
}

} // namespace tellwisp
