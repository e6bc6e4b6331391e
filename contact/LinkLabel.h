#pragma once

#include <QAbstractButton>
#include <QAccessibleWidget>

namespace tellwisp {

// The web-site link: a caption in the link's colour that opens the site as a link does. It is a
// button underneath, so that the keyboard and assistive technologies can use it too: it is one
// stop in the tab order and shows when it has the focus, Enter or Space opens it, and a screen
// reader meets a link with a press action.
//
// One click of the user is one `clicked`: a left-button press and release, both on the link.
// The second press of a double click is not a new click.
class LinkLabel : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void MouseEntered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A link to a screen reader: its caption as name, and a press action.
class LinkAccessible : public QAccessibleWidget
{
public:
    explicit LinkAccessible(LinkLabel* link);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

} // namespace tellwisp
