#pragma once

#include <QLabel>

namespace tellwisp {

// A label that reports the pointer entering it and clicks on it, for the web-site link.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void mouseEntered();
    // A left-button press and release, both on the label.
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace tellwisp
