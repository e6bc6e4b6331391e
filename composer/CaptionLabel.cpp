/*
 * Shows a caption on screen while reporting it as invisible to assistive technologies.
 */
#include "composer/CaptionLabel.h"

namespace tellwisp {

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    // TextRoom() measures a label in a single layout only if its format is explicitly plain text.
    setTextFormat(Qt::PlainText);
}

CaptionAccessible::CaptionAccessible(CaptionLabel* caption)
    : QAccessibleWidget(caption, QAccessible::StaticText)
{}

QString CaptionAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        return static_cast<const QLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State CaptionAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // Changes only the reported state, not the label.
    state.invisible = true;
    return state;
}

} // namespace tellwisp
