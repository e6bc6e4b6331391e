#include "composer/SpokenNotice.h"

#include <QAccessible>

namespace tellwisp {

namespace {

// One message: an unseen widget in the notification role that tells assistive technologies it
// has appeared, with the message as its name. Screen readers speak a notification when it
// appears, wherever the focus is, while a change of a label's name, or of any object's but the
// focused one, they keep quiet about.
class SpokenMessage : public QWidget
{
    Q_OBJECT
public:
    SpokenMessage(const QString& message, QWidget* parent);
};

// Enough for a screen reader busy with typing echo to come to each message in turn: one that
// has fallen behind reads a message when it comes to it, so each keeps its words for a while.
constexpr qsizetype KeptMessages = 8;

SpokenMessage::SpokenMessage(const QString& message, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(message);
    hide();
}

} // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    hide();
}

void SpokenNotice::Say(const QString& message)
{
    auto* said = new SpokenMessage(message, this);
    const QList<SpokenMessage*> kept = findChildren<SpokenMessage*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i + KeptMessages < kept.size(); ++i) {
        kept[i]->deleteLater(); // the oldest: children are listed in the order they were made
    }
    // The message stays hidden on the screen; only assistive technologies hear it appear, and
    // read its name then. It is gone again at once, so that it is never found on the screen.
    QAccessibleEvent appeared(said, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
    QAccessibleEvent gone(said, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&gone);
}

bool IsSpokenMessageClass(const QString& className)
{
    return className == QLatin1String(SpokenMessage::staticMetaObject.className());
}

void TieCountToField(QLabel* counter, QWidget* field)
{
    counter->setBuddy(field);
}

void ShowCountWithField(QWidget* /*field*/, const QString& /*spokenCount*/)
{
    // The counter's own name holds the count, and screen readers read the label anew.
}

} // namespace tellwisp

#include "SpokenNotice_object.moc"
