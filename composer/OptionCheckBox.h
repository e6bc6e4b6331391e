#pragma once

#include <QCheckBox>

namespace tellwisp {

// A check box that answers to a click anywhere in its rectangle, as the window's design
// expects, not only on its box and caption.
class OptionCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& position) const override { return rect().contains(position); }
};

} // namespace tellwisp
