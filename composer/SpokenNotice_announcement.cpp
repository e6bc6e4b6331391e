#include "composer/SpokenNotice.h"

#include <QAccessible>
#include <QApplication>

namespace tellwisp {

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    hide();
}

void SpokenNotice::Say(const QString& message)
{
    // From the focused control: a screen reader speaks a program's announcements that follow
    // each other closely only when they come from there (Orca skips the rest for a tenth of a
    // second). The parent speaks when no control of the program has the focus.
    QWidget* speaker = QApplication::focusWidget();
    QAccessibleAnnouncementEvent announcement(speaker ? speaker : parentWidget(), message);
    QAccessible::updateAccessibility(&announcement);
}

bool IsSpokenMessageClass(const QString& /*className*/)
{
    return false; // an announcement needs no widget of its own
}

void TieCountToField(QLabel* /*counter*/, QWidget* /*field*/)
{
    // No label: a screen reader would say the count it first read with the field.
}

void ShowCountWithField(QWidget* field, const QString& spokenCount)
{
    // Qt's help text of a widget is its What's This text.
    field->setWhatsThis(spokenCount);
}

} // namespace tellwisp
