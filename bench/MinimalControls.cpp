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
        label->setFont(ScaledFont(parent->font(), 1, true));
    }
    return label;
}

void Option(QWidget* parent, const DesignScale& scale, const QString& caption, int top)
{
    Place(new QCheckBox(caption, parent), scale.Rect(16, top, 137, 17));
    auto* field = new QLineEdit(parent);
    Place(field, scale.Rect(176, top - 2, 390, 21));
    field->hide();
}

QPushButton* Button(QWidget* parent, const DesignScale& scale, const QString& caption, int left,
                    bool bold = false)
{
    auto* button = new QPushButton(caption, parent);
    if (bold) {
        button->setFont(ScaledFont(parent->font(), 1, true));
    }
    PlaceRightAligned(button, scale.Rect(left, 316, 75, 25));
    return button;
}

} // namespace

MinimalControls CreateMinimalControls(QWidget& window, const QString& title)
{
    window.setWindowTitle(title);
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    // The desktop's font, and the design's rectangles at its scale, as the program has them.
    const DesignScale scale(PixelSize(window.font(), window.logicalDpiY()));
    window.setFixedSize(scale(584), scale(354));

    QLabel* label1 = Label(&window, QStringLiteral("Notification Text:"));
    Place(label1, scale.Rect(16, 8, 83, 13));
    QLabel* label3 = Label(&window, QStringLiteral("characters left"));
    PlaceRightAligned(label3, scale.Rect(496, 13, 70, 13));
    QLabel* label2 = Label(&window, QStringLiteral("107"), true);
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceRightAligned(label2, scale.Rect(469, 13, 21, 13));

    auto* memo = new QPlainTextEdit(&window);
    memo->setFont(ScaledFont(window.font(), 1, true));
    QPalette memoPalette = memo->palette();
    memoPalette.setColor(QPalette::Text, QColor(0x00, 0x80, 0x00));
    memo->setPalette(memoPalette);
    memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    memo->setGeometry(scale.Rect(16, 27, 550, 38));
    memo->setFocus();

    // The long-text counter, hidden while "Long Text" is unchecked.
    QLabel* label5 = Label(&window, QStringLiteral("characters left"));
    PlaceRightAligned(label5, scale.Rect(496, 85, 70, 13));
    QLabel* label4 = Label(&window, QStringLiteral("555"), true);
    label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceRightAligned(label4, scale.Rect(469, 85, 21, 13));
    label4->hide();
    label5->hide();

    Option(&window, scale, QStringLiteral("Long Text"), 102);
    Option(&window, scale, QStringLiteral("Open URL"), 137);
    Option(&window, scale, QStringLiteral("Own Icon"), 172);
    Option(&window, scale, QStringLiteral("Custom Notification Title"), 207);
    Option(&window, scale, QStringLiteral("Picture In Notification"), 242);

    QLabel* label7 = Label(&window, QStringLiteral("Tellwisp AppID:"));
    Place(label7, scale.Rect(16, 278, 81, 13));
    QLabel* label8 = Label(&window, QStringLiteral("Tellwisp Secret:"));
    Place(label8, scale.Rect(16, 297, 82, 13));
    const int valueLeft = qMax(
        scale(103), qMax(label7->geometry().right(), label8->geometry().right()) + 1 + scale(Gap));
    QLabel* label9 = Label(&window, QStringLiteral("tw-bench-app"), true);
    label9->move(valueLeft, scale(278));
    label9->adjustSize();
    QLabel* label10 = Label(&window, QString(8, QChar(0x2022)), true);
    label10->move(valueLeft, scale(297));
    label10->adjustSize();

    QLabel* link = Label(&window, QStringLiteral("www.tellwisp.com"));
    link->setFont(ScaledFont(window.font(), DesignLinkPixelSize / DesignTextPixelSize));
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    link->setPalette(linkPalette);
    Place(link, scale.Rect(16, 323, 86, 11));

    Button(&window, scale, QStringLiteral("E-mail"), 329);
    Button(&window, scale, QStringLiteral("Reset Fields"), 410);
    QPushButton* sendPush = Button(&window, scale, QStringLiteral("Send Push"), 491, true);
    sendPush->setEnabled(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    return {memo, sendPush};
}

} // namespace tellwisp::bench
