#include "composer/SpokenNotice.h"

#include <QAccessibleWidget>

namespace tellwisp {

namespace {

// Enough for a screen reader busy with typing echo to come to each message in turn.
constexpr std::size_t KeptMessages = 8;

QAccessibleInterface* MessageAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(SpokenMessage::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

SpokenMessage::SpokenMessage(const QString& message, QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(MessageAccessibleFactory); // once: Qt ignores a repeat
    setAccessibleName(message);
    hide();
}

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    hide();
}

void SpokenNotice::Say(const QString& message)
{
    auto* said = new SpokenMessage(message, this);
    said_.push_back(said);
    if (said_.size() > KeptMessages) {
        said_.front()->deleteLater();
        said_.pop_front();
    }
    // The message stays hidden on the screen; only assistive technologies hear it appear, and
    // read its name then. It is gone again at once, so that it is never found on the screen.
    QAccessibleEvent appeared(said, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appeared);
    QAccessibleEvent gone(said, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&gone);
}

} // namespace tellwisp
