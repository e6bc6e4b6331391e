#pragma once

#include <QLabel>

namespace tellwisp {

// A counter of the characters left in a text. It shows only the number; a screen reader hears
// the number with what it counts ("107 characters left in the notification text") and hears of
// every change.
class CounterLabel : public QLabel
{
    Q_OBJECT
public:
    // `countedText` names the text counted, as in "the notification text".
    CounterLabel(const QString& countedText, QWidget* parent);

    // What a screen reader says for the counter.
    QString SpokenText() const;

private:
    QString countedText_;
};

} // namespace tellwisp
