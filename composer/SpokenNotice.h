#pragma once

#include <QWidget>

namespace tellwisp {

// Says short messages through a screen reader without taking the focus or showing anything.
// How depends on what the toolkit offers: an announcement where Qt has one, sent from the
// focused control (screen readers drop a program's quick repeats from any other), or else an
// unseen notification that appears and is gone again.
class SpokenNotice : public QWidget
{
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* parent);

    void Say(const QString& message);
};

} // namespace tellwisp
