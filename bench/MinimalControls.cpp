#include "MinimalControls.h"

#include "composer/ControlPlacement.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace tellwisp::bench {

namespace {

QLabel* Label(QWidget* parent, const QString& caption, bool bold = false)
{
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        label->setFont(WithPixelSize(parent->font(), 11, true));
    }
    return label;
}

void Option(QWidget* parent, const QString& caption, int top)
{
    Place(new QCheckBox(caption, parent), 16, top, 137, 17);
    auto* field = new QLineEdit(parent);
    field->setGeometry(176, top - 2, 390, 21);
    field->hide();
}

QPushButton* Button(QWidget* parent, const QString& caption, int left, bool bold = false)
{
    auto* button = new QPushButton(caption, parent);
    if (bold) {
        button->setFont(WithPixelSize(parent->font(), 11, true));
    }
    button->setGeometry(left, 316, 75, 25);
    return button;
}

} // namespace

MinimalControls CreateMinimalControls(QWidget& window, const QString& title)
{
    window.setWindowTitle(title);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    window.setFixedSize(584, 354);
    window.setFont(WithPixelSize(window.font(), 11));

    QLabel* label1 = Label(&window, QStringLiteral("Notification Text:"));
    Place(label1, 16, 8, 83, 13);
    QLabel* label3 = Label(&window, QStringLiteral("characters left"));
    PlaceRightAligned(label3, RightEdge, 13, 70, 13);
    QLabel* label2 = Label(&window, QStringLiteral("107"), true);
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceRightAligned(label2, label3->x() - Gap, 13, 21, 13);

    auto* memo = new QPlainTextEdit(&window);
    memo->setFont(WithPixelSize(window.font(), 11, true));
    QPalette memoPalette = memo->palette();
    memoPalette.setColor(QPalette::Text, QColor(0x00, 0x80, 0x00));
    memo->setPalette(memoPalette);
    memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    memo->setGeometry(16, 27, 550, 38);
    memo->setFocus();

    // The long-text counter, hidden while "Long Text" is unchecked.
    QLabel* label5 = Label(&window, QStringLiteral("characters left"));
    PlaceRightAligned(label5, RightEdge, 85, 70, 13);
    QLabel* label4 = Label(&window, QStringLiteral("555"), true);
    label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceRightAligned(label4, label5->x() - Gap, 85, 21, 13);
    label4->hide();
    label5->hide();

    Option(&window, QStringLiteral("Long Text"), 102);
    Option(&window, QStringLiteral("Open URL"), 137);
    Option(&window, QStringLiteral("Own Icon"), 172);
    Option(&window, QStringLiteral("Custom Notification Title"), 207);
    Option(&window, QStringLiteral("Picture In Notification"), 242);

    QLabel* label7 = Label(&window, QStringLiteral("Tellwisp AppID:"));
    Place(label7, 16, 278, 81, 13);
    QLabel* label8 = Label(&window, QStringLiteral("Tellwisp Secret:"));
    Place(label8, 16, 297, 82, 13);
    const int valueLeft =
        qMax(103, qMax(label7->geometry().right(), label8->geometry().right()) + Gap);
    QLabel* label9 = Label(&window, QStringLiteral("tw-bench-app"), true);
    label9->move(valueLeft, 278);
    label9->adjustSize();
    QLabel* label10 = Label(&window, QString(8, QChar(0x2022)), true);
    label10->move(valueLeft, 297);
    label10->adjustSize();

    QLabel* link = Label(&window, QStringLiteral("www.tellwisp.com"));
    link->setFont(WithPixelSize(window.font(), 9));
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    link->setPalette(linkPalette);
    Place(link, 16, 323, 86, 11);

    Button(&window, QStringLiteral("E-mail"), 329);
    Button(&window, QStringLiteral("Reset Fields"), 410);
    QPushButton* sendPush = Button(&window, QStringLiteral("Send Push"), 491, true);
    sendPush->setEnabled(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    return {memo, sendPush};
}

} // namespace tellwisp::bench
