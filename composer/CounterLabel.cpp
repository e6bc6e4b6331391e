#include "composer/CounterLabel.h"

#include "composer/SpokenNotice.h"

#include <utility>

namespace tellwisp {

namespace {

// The counts announced while typing: few enough not to drown the typed letters.
constexpr int AnnouncedCounts[] = {20, 10, 0};

} // namespace

CounterLabel::CounterLabel(const QString& countedText, QWidget* parent)
    : QLabel(parent), countedText_(countedText), notice_(new SpokenNotice(this))
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CounterLabel::SetCountedField(QWidget* field)
{
    countedField_ = field;
    TieCountToField(this, field);
    ShowCountWithField(field, SpokenText());
}

void CounterLabel::ShowCount(int left)
{
    const int before = std::exchange(left_, left);
    setText(QString::number(left));
    if (countedField_ != nullptr) {
        ShowCountWithField(countedField_, SpokenText());
    }
    // A paste may jump over an announced count: the count it falls to is announced instead.
    for (int announced : AnnouncedCounts) {
        if (before > announced && left <= announced) {
            AnnounceCount();
            return;
        }
    }
}

void CounterLabel::AnnounceCount()
{
    // Announced once the change that asks for it is complete, with the count it leaves; a
    // change that both reaches an announced count and is cut short announces it once.
    if (announcementPending_) {
        return;
    }
    announcementPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            announcementPending_ = false;
            notice_->Say(SpokenText());
        },
        Qt::QueuedConnection);
}

QString CounterLabel::SpokenText() const
{
    return countedText_ + QStringLiteral(": ") + text() +
           (text() == QLatin1String("1") ? QStringLiteral(" character left")
                                         : QStringLiteral(" characters left"));
}

CounterAccessible::CounterAccessible(CounterLabel* counter)
    : QAccessibleWidget(counter, QAccessible::StaticText)
{}

QString CounterAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        return static_cast<const CounterLabel*>(widget())->SpokenText();
    }
    return QAccessibleWidget::text(t);
}

} // namespace tellwisp
