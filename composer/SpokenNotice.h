#pragma once

#include <QWidget>

#include <deque>

namespace tellwisp {

// Says short messages through a screen reader without taking the focus or showing anything.
// Each message is an unseen widget in the notification role that tells assistive technologies
// it has appeared, with the message as its name: screen readers speak a notification when it
// appears, wherever the focus is, while a change of a label's name, or of any object's but the
// focused one, they keep quiet about.
class SpokenNotice : public QWidget
{
    Q_OBJECT
public:
    explicit SpokenNotice(QWidget* parent);

    void Say(const QString& message);

private:
    // The latest messages. A screen reader that has fallen behind reads a message when it comes
    // to it, so each keeps its words, and is kept for a while.
    std::deque<QWidget*> said_;
};

// One message of a SpokenNotice.
class SpokenMessage : public QWidget
{
    Q_OBJECT
public:
    SpokenMessage(const QString& message, QWidget* parent);
};

} // namespace tellwisp
