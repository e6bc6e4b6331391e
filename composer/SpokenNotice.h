#pragma once

#include <QLabel>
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

// Whether `className` is the class of the unseen messages that Say() shows, which assistive
// technologies must meet as notifications. Where Say() makes announcements it shows none.
bool IsSpokenMessageClass(const QString& className);

// A count that screen readers read with the field it counts, as in Where Am I: the counter
// labels the field, or where Qt gives fields help texts (6.8 and later), the count is the
// field's help text. Orca 48 keeps a field's label as it first read it, for as long as it
// runs, but reads the help text anew each time and says nothing when it changes.
void TieCountToField(QLabel* counter, QWidget* field);
// Brings what screen readers read with `field` up to the count `spokenCount`.
void ShowCountWithField(QWidget* field, const QString& spokenCount);

} // namespace tellwisp
