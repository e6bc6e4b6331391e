#include "composer/CounterLabel.h"

#include <QAccessibleWidget>

namespace tellwisp {

namespace {

// The counter's accessible name follows its number. QLabel reports every new text as a change
// of the name, so assistive technologies read it again.
class CounterAccessible : public QAccessibleWidget
{
public:
    explicit CounterAccessible(CounterLabel* counter)
        : QAccessibleWidget(counter, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            return static_cast<const CounterLabel*>(widget())->SpokenText();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* CounterAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(CounterLabel::staticMetaObject.className())) {
        return new CounterAccessible(static_cast<CounterLabel*>(object));
    }
    return nullptr;
}

} // namespace

CounterLabel::CounterLabel(const QString& countedText, QWidget* parent)
    : QLabel(parent), countedText_(countedText)
{
    QAccessible::installFactory(CounterAccessibleFactory); // once: Qt ignores a repeat
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString CounterLabel::SpokenText() const
{
    return text() + QStringLiteral(" characters left in ") + countedText_;
}

} // namespace tellwisp
