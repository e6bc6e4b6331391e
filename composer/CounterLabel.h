#pragma once

#include <QAccessibleWidget>
#include <QLabel>

namespace tellwisp {

class SpokenNotice;

// A counter of the characters left in a text. It shows only the number; a screen reader hears
// what it counts with the number ("Notification text: 107 characters left") when it reads the
// counter, and the count is announced while the user types only when it matters: when it falls
// to 20, to 10 and to 0 left, and whenever the text refuses a character for want of room.
class CounterLabel : public QLabel
{
    Q_OBJECT
public:
    // `countedText` names the text counted, as in "Notification text".
    CounterLabel(const QString& countedText, QWidget* parent);

    // Makes screen readers read the count with `field`, the control whose text it counts.
    void SetCountedField(QWidget* field);

    // Shows the number of characters left, announcing it when it falls to a count that
    // matters.
    void ShowCount(int left);
    // Announces the count to screen readers, as when the counted text has refused a character
    // or has just been emptied; it is announced once the event at hand has been handled.
    void AnnounceCount();

    // What a screen reader says for the counter.
    QString SpokenText() const;

private:
    QString countedText_;
    int left_ = 0;
    bool announcementPending_ = false;
    SpokenNotice* notice_ = nullptr;
    QWidget* countedField_ = nullptr;
};

// What assistive technologies see of a counter: a label named by what it says, which follows
// its number.
class CounterAccessible : public QAccessibleWidget
{
public:
    explicit CounterAccessible(CounterLabel* counter);

    QString text(QAccessible::Text t) const override;
};

} // namespace tellwisp
