#pragma once

#include <QAccessibleWidget>
#include <QLabel>

namespace tellwisp {

// A caption whose words a control's accessible name says already, such as "characters left"
// beside a counter named "Notification text: 107 characters left". It is shown on the
// screen as any label, but assistive technologies see it as not shown, so that a screen reader
// reviewing the window does not read the words twice.
class CaptionLabel : public QLabel
{
    Q_OBJECT
public:
    CaptionLabel(const QString& caption, QWidget* parent);
};

// What assistive technologies see of a caption: its words, and a label not shown.
class CaptionAccessible : public QAccessibleWidget
{
public:
    explicit CaptionAccessible(CaptionLabel* caption);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
};

} // namespace tellwisp
