#include "contact/LinkLabel.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tellwisp {

namespace {

// Room around the caption for the focus frame.
constexpr int FocusMargin = 1;

} // namespace

LinkLabel::LinkLabel(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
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

LinkAccessible::LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

QString LinkAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return static_cast<const LinkLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State LinkAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
}

QStringList LinkAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void LinkAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction()) {
        static_cast<LinkLabel*>(widget())->click();
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}

} // namespace tellwisp
