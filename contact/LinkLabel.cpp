#include "contact/LinkLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tellwisp {

namespace {

// Room around the caption for the focus frame.
constexpr int FocusMargin = 1;

// A link to a screen reader: its caption as name, and a press action.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const LinkLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction()) {
            static_cast<LinkLabel*>(widget())->click();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }
};

QAccessibleInterface* LinkAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    }
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    QAccessible::installFactory(LinkAccessibleFactory); // once: Qt ignores a repeat
    setText(caption);
    // Reached with Tab; a click opens the site without taking the focus from the text.
    setFocusPolicy(Qt::TabFocus);
}

QSize LinkLabel::sizeHint() const
{
    const QSize caption = fontMetrics().size(Qt::TextSingleLine, text());
    return caption + QSize(2 * FocusMargin, 2 * FocusMargin);
}

void LinkLabel::paintEvent(QPaintEvent* /*event*/)
{
    QStylePainter painter(this);
    const QRect caption = rect().adjusted(FocusMargin, 0, -FocusMargin, 0);
    painter.drawItemText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                         isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    emit MouseEntered();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    // Enter opens a link, as Space does a button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget would take the second press of a double click for a new press, and its release
    // for a second click. The first press and release made the click already.
    event->accept();
}

} // namespace tellwisp
