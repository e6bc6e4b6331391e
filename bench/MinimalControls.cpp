#include "MinimalControls.h"

#include "composer/DesignRectangles.h"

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
#include <tuple>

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

    QRect Rect(const DesignRect& rect) const
    {
        const int x = (*this)(rect.left);
        const int y = (*this)(rect.top);
        return QRect(x, y, (*this)(rect.End()) - x, (*this)(rect.top + rect.height) - y);
    }

private:
    double factor_ = 1;
};

// The floor measures no caption: each has the free room beside its place in the design, so that
// none is cut at the usual desktop fonts. These design widths are the floor's own.
constexpr int NotificationCaptionWidth = 200; // its row is empty up to the counter
constexpr int CountCaptionWidth = 90;         // grown to the left, from the memo's right edge
constexpr int CredentialCaptionWidth = 92;
// The values start just past that room, not right of the longer caption as measured.
constexpr int ValueLeft = design::Label7.left + CredentialCaptionWidth + 2;

// A design rectangle with another width, on the same left edge.
constexpr DesignRect Widened(DesignRect rect, int width)
{
    rect.width = width;
    return rect;
}

// A design rectangle with another width, on the same right edge.
constexpr DesignRect WidenedToTheLeft(DesignRect rect, int width)
{
    rect.left = rect.End() - width;
    rect.width = width;
    return rect;
}

// A design rectangle moved left or right so that it ends at `end`.
constexpr DesignRect EndingAt(DesignRect rect, int end)
{
    rect.left = end - rect.width;
    return rect;
}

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
    window.setFixedSize(scale(design::FormMain.width), scale(design::FormMain.height));

    const QFont plain = window.font();
    QFont bold = plain;
    bold.setBold(true);
    QFont small = plain;
    if (small.pixelSize() > 0) {
        small.setPixelSize(qMax(1, qRound(small.pixelSize() * 9 / 11.0)));
    } else {
        small.setPointSizeF(small.pointSizeF() * 9 / 11);
    }

    // Each counter keeps the design's gap to the left of its wider caption.
    const DesignRect countCaption = WidenedToTheLeft(design::Label3, CountCaptionWidth);
    const DesignRect counter = EndingAt(design::Label2, countCaption.left - design::Gap);
    const DesignRect longCountCaption = WidenedToTheLeft(design::Label5, CountCaptionWidth);
    const DesignRect longCounter = EndingAt(design::Label4, longCountCaption.left - design::Gap);

    Label(&window, QStringLiteral("Notification Text:"),
          scale.Rect(Widened(design::Label1, NotificationCaptionWidth)), plain);
    Label(&window, QStringLiteral("107"), scale.Rect(counter), bold)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label(&window, QStringLiteral("characters left"), scale.Rect(countCaption), plain)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* memo = new QPlainTextEdit(&window);
    memo->setFont(bold);
    QPalette memoPalette = memo->palette();
    memoPalette.setColor(QPalette::Text, QColor(0x00, 0x80, 0x00));
    memo->setPalette(memoPalette);
    memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    memo->setGeometry(scale.Rect(design::MemoNotificationText));
    memo->setFocus();

    // The long-text counter, hidden while "Long Text" is unchecked.
    QLabel* longCount = Label(&window, QStringLiteral("555"), scale.Rect(longCounter), bold);
    longCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    longCount->hide();
    QLabel* longCaption =
        Label(&window, QStringLiteral("characters left"), scale.Rect(longCountCaption), plain);
    longCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    longCaption->hide();

    const std::tuple<const char*, DesignRect, DesignRect> options[] = {
        {"Long Text", design::CBLongText, design::EditLongText},
        {"Open URL", design::CBOpenURL, design::EditOpenURL},
        {"Own Icon", design::CBOwnIcon, design::EditOwnIcon},
        {"Custom Notification Title", design::CBCustomNotificationTitle,
         design::EditCustomNotificationTitle},
        {"Picture In Notification", design::CBPictureInNotification,
         design::EditPictureInNotification}};
    for (const auto& [caption, box, fieldPlace] : options) {
        // The check box takes the room up to the design's gap before its field, since the floor
        // does not grow it to its caption.
        (new QCheckBox(QLatin1String(caption), &window))
            ->setGeometry(scale.Rect(Widened(box, fieldPlace.left - design::Gap - box.left)));
        auto* field = new QLineEdit(&window);
        field->setGeometry(scale.Rect(fieldPlace));
        field->hide();
    }

    Label(&window, QStringLiteral("Tellwisp AppID:"),
          scale.Rect(Widened(design::Label7, CredentialCaptionWidth)), plain);
    Label(&window, QStringLiteral("Tellwisp Secret:"),
          scale.Rect(Widened(design::Label8, CredentialCaptionWidth)), plain);
    QLabel* appId = Label(&window, QStringLiteral("tw-bench-app"), QRect(), bold);
    appId->move(scale(ValueLeft), scale(design::Label9.top));
    appId->adjustSize();
    QLabel* secret = Label(&window, QString(8, QChar(0x2022)), QRect(), bold);
    secret->move(scale(ValueLeft), scale(design::Label10.top));
    secret->adjustSize();

    QLabel* link =
        Label(&window, QStringLiteral("www.tellwisp.com"), scale.Rect(design::Label11), small);
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0xFF));
    link->setPalette(linkPalette);

    (new QPushButton(QStringLiteral("E-mail"), &window))->setGeometry(scale.Rect(design::Button1));
    (new QPushButton(QStringLiteral("Reset Fields"), &window))
        ->setGeometry(scale.Rect(design::BtnResetFields));
    auto* sendPush = new QPushButton(QStringLiteral("Send Push"), &window);
    sendPush->setFont(bold);
    sendPush->setGeometry(scale.Rect(design::BtnSendPush));
    sendPush->setEnabled(false);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    return {memo, sendPush};
}

} // namespace tellwisp::bench
