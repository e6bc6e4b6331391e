#include "MinimalControls.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace tellwisp::bench {

namespace {

// The design's rectangles are drawn for an 11 px font; at a larger one they grow with it.
class Scale
{
public:
    explicit Scale(const QWidget& window)
    {
        const QFont font = window.font();
        const double pixels = font.pixelSize() > 0
                                  ? font.pixelSize()
                                  : font.pointSizeF() * window.logicalDpiY() / 72.0;
        factor_ = qMax(1.0, pixels / 11);
    }

    int operator()(int design) const { return int(std::lround(design * factor_)); }

    QRect Rect(int left, int top, int width, int height) const
    {
        const int x = (*this)(left);
        const int y = (*this)(top);
        return QRect(x, y, (*this)(left + width) - x, (*this)(top + height) - y);
    }

private:
    double factor_ = 1;
};

QLabel* Label(QWidget* parent, const QString& caption, const QRect& place, const QFont& font)
{
    auto* label = new QLabel(caption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setGeometry(place);
    return label;
}

// The window icon in the sizes the program gives the window, so that as much travels to the X
// server; the pixels are a plain colour.
QIcon WindowIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        QImage image(size, size, QImage::Format_RGBA8888);
        image.fill(QColor(0x20, 0x60, 0xC0));
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

MinimalControls CreateMinimalControls(QWidget& window, const QString& title)
{
    window.setWindowTitle(title);
    window.setWindowIcon(WindowIcon());
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    const Scale scale(window);
    window.setFixedSize(scale(584), scale(354));

    const QFont plain = window.font();
    QFont bold = plain;
    bold.setBold(true);
    QFont small = plain;
    if (small.pixelSize() > 0) {
        small.setPixelSize(qMax(1, qRound(small.pixelSize() * 9 / 11.0)));
    } else {
        small.setPointSizeF(small.pointSizeF() * 9 / 11);
    }

    // Captions take the free room beside their place in the design, so that none is cut at the
    // usual desktop fonts without measuring any.
    Label(&window, QStringLiteral("Notification Text:"), scale.Rect(16, 8, 200, 13), plain);
    Label(&window, QStringLiteral("107"), scale.Rect(449, 13, 21, 13), bold)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label(&window, QStringLiteral("characters left"), scale.Rect(476, 13, 90, 13), plain)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* memo = new QPlainTextEdit(&window);
    memo->setFont(bold);
    QPalette memoPalette = memo->palette();
    memoPalette.setColor(QPalette::Text, QColor(0x00, 0x80, 0x00));
    memo->setPalette(memoPalette);
    memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    memo->setGeometry(scale.Rect(16, 27, 550, 38));
    memo->setFocus();

    // The long-text counter, hidden while "Long Text" is unchecked.
    QLabel* longCount = Label(&window, QStringLiteral("555"), scale.Rect(449, 85, 21, 13), bold);
    longCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    longCount->hide();
    QLabel* longCaption =
        Label(&window, QStringLiteral("characters left"), scale.Rect(476, 85, 90, 13), plain);
    longCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    longCaption->hide();

    int top = 100;
    for (const char* caption : {"Long Text", "Open URL", "Own Icon", "Custom Notification Title",
                                "Picture In Notification"}) {
        (new QCheckBox(QLatin1String(caption), &window))
            ->setGeometry(scale.Rect(16, top + 2, 154, 17));
        auto* field = new QLineEdit(&window);
        field->setGeometry(scale.Rect(176, top, 390, 21));
        field->hide();
        top += 35;
    }

    Label(&window, QStringLiteral("Tellwisp AppID:"), scale.Rect(16, 278, 92, 13), plain);
    Label(&window, QStringLiteral("Tellwisp Secret:"), scale.Rect(16, 297, 92, 13), plain);
    QLabel* appId = Label(&window, QStringLiteral("tw-bench-app"), QRect(), bold);
    appId->move(scale(110), scale(278));
    appId->adjustSize();
    QLabel* secret = Label(&window, QString(8, QChar(0x2022)), QRect(), bold);
    secret->move(scale(110), scale(297));
    secret->adjustSize();

    QLabel* link =
        Label(&window, QStringLiteral("www.tellwisp.com"), scale.Rect(16, 323, 86, 11), small);
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    link->setPalette(linkPalette);

    (new QPushButton(QStringLiteral("E-mail"), &window))->setGeometry(scale.Rect(329, 316, 75, 25));
    (new QPushButton(QStringLiteral("Reset Fields"), &window))
        ->setGeometry(scale.Rect(410, 316, 75, 25));
    auto* sendPush = new QPushButton(QStringLiteral("Send Push"), &window);
    sendPush->setFont(bold);
    sendPush->setGeometry(scale.Rect(491, 316, 75, 25));
    sendPush->setEnabled(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    return {memo, sendPush};
}

} // namespace tellwisp::bench
