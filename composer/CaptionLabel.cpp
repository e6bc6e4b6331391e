#include "composer/CaptionLabel.h"

#include <QAccessibleWidget>

namespace tellwisp {

namespace {

class CaptionAccessible : public QAccessibleWidget
{
public:
    explicit CaptionAccessible(CaptionLabel* caption)
        : QAccessibleWidget(caption, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            return static_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* CaptionAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(CaptionLabel::staticMetaObject.className())) {
        return new CaptionAccessible(static_cast<CaptionLabel*>(object));
    }
    return nullptr;
}

} // namespace

CaptionLabel::CaptionLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    QAccessible::installFactory(CaptionAccessibleFactory); // once: Qt ignores a repeat
    setTextFormat(Qt::PlainText);
}

} // namespace tellwisp
