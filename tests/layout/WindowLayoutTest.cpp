// The window at other fonts, sizes, palettes and scale factors: every text fits its control,
// no control covers another, the message and the link read at 4.5:1, and the memo's frame is
// drawn whole.
//
// `scalesWithFont` sets the application's font itself and runs anywhere. `desktopLayout` takes
// the window as the desktop's settings make it; desktop_settings.sh runs it under a private X
// server once for each setting (qt6ct and GTK themes, fonts, scale factors), and with
// TELLWISP_SCREENSHOT set it keeps a picture of the window there.

#include "composer/ControlPlacement.h"
#include "composer/Main.h"
#include "contact/LinkLabel.h"
#include "support/ComposerFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <map>

using namespace tellwisp;
using namespace tellwisp::testing;

namespace {

// WCAG 2's contrast ratio, written out here rather than taken from the program.
// The window at the design's 11-pixel text, and its memo.
const QSize DesignSize(584, 354);
const QRect DesignMemo(16, 27, 550, 38);

double Luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QString Describe(const QWidget* control)
{
    return control->objectName() + QStringLiteral(" at ") +
           QStringLiteral("%1,%2 %3x%4")
               .arg(control->x())
               .arg(control->y())
               .arg(control->width())
               .arg(control->height());
}

// What of a control's text does not fit in it, or an empty text when it fits.
QString TextCut(const QWidget* control)
{
    const QFontMetrics metrics = control->fontMetrics();
    // The width Qt lays a line of this text out in, as its own widgets measure it.
    const auto width = [&](const QString& text) {
        return metrics.size(Qt::TextSingleLine, text).width();
    };
    int textWidth = 0;
    QRect room;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        textWidth = width(label->text());
        room = label->contentsRect();
    } else if (const auto* link = qobject_cast<const LinkLabel*>(control)) {
        textWidth = width(link->text());
        room = link->rect();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool box = qobject_cast<const QCheckBox*>(button);
        room = button->style()->subElementRect(
            box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        // A button's caption must not touch its frame.
        textWidth = width(button->text()) + (box ? 0 : 2);
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        if (edit->height() < edit->minimumSizeHint().height()) {
            return QStringLiteral("a line of text needs %1 px")
                .arg(edit->minimumSizeHint().height());
        }
        return QString();
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
        // The design shows two lines of the message.
        const int lines = 2 * metrics.lineSpacing() + 2 * int(memo->document()->documentMargin());
        if (memo->viewport()->height() < lines) {
            return QStringLiteral("two lines need %1 px, the memo shows %2")
                .arg(lines)
                .arg(memo->viewport()->height());
        }
        return QString();
    } else {
        return QString();
    }
    if (room.width() < textWidth || room.height() < metrics.height()) {
        return QStringLiteral("its text needs %1x%2 px, it has %3x%4")
            .arg(textWidth)
            .arg(metrics.height())
            .arg(room.width())
            .arg(room.height());
    }
    return QString();
}

// Every shown control: its text fits, it lies inside the window and keeps clear of the others.
void CheckLayout(const TFormMain& form)
{
    QList<const QWidget*> shown;
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isVisible() && !control->objectName().isEmpty()) {
            shown.append(control);
        }
    }
    QVERIFY(shown.size() > 15);
    for (const QWidget* control : shown) {
        const QString cut = TextCut(control);
        QVERIFY2(cut.isEmpty(), qPrintable(Describe(control) + QStringLiteral(": ") + cut));
        QVERIFY2(form.rect().contains(control->geometry()),
                 qPrintable(Describe(control) + QStringLiteral(" leaves the window")));
        for (const QWidget* other : shown) {
            // Not even touching: a caption right at its field's edge reads as cut.
            const QRect around = control->geometry().adjusted(-1, -1, 1, 1);
            QVERIFY2(other == control || !around.intersects(other->geometry()),
                     qPrintable(Describe(control) + QStringLiteral(" touches ") + Describe(other)));
        }
    }
}

// Checks the layout with every field shown: first the long text with the three plain options,
// then the picture, which excludes the long text.
void CheckLayoutWithEveryField(TFormMain& form)
{
    for (const char* option :
         {"CBLongText", "CBOpenURL", "CBOwnIcon", "CBCustomNotificationTitle"}) {
        Control<QCheckBox>(form, option)->setChecked(true);
    }
    CheckLayout(form);
    if (QTest::currentTestFailed()) {
        return;
    }
    Control<QCheckBox>(form, "CBLongText")->setChecked(false);
    Control<QCheckBox>(form, "CBPictureInNotification")->setChecked(true);
    CheckLayout(form);
}

} // namespace

class WindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void scalesWithFont_data();
    void scalesWithFont();
    void placedControlsTakeTheirSizeHint_data();
    void placedControlsTakeTheirSizeHint();
    void coloursFollowThePalette();
    void desktopLayout();
};

void WindowLayoutTest::scalesWithFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<QSize>("leastSize"); // the window's height is exact, its width may grow
    QTest::addColumn<QRect>("memo");

    const QString sans = QStringLiteral("DejaVu Sans");
    QTest::addRow("design size") << sans << 11.0 << DesignSize << DesignMemo;
    QTest::addRow("smaller keeps the design") << sans << 9.0 << DesignSize << DesignMemo;
    QTest::addRow("Qt's default, 9 pt")
        << sans << 12.0 << QSize(637, 386) << QRect(17, 29, 600, 42);
    QTest::addRow("16 pt") << sans << 16 * 96 / 72.0 << QSize(1133, 687) << QRect(31, 52, 1067, 74);
    QTest::addRow("double") << sans << 22.0 << QSize(1168, 708) << QRect(32, 54, 1100, 76);
    QTest::addRow("serif") << QStringLiteral("DejaVu Serif") << 12.0 << QSize(637, 386)
                           << QRect(17, 29, 600, 42);
    QTest::addRow("monospaced") << QStringLiteral("DejaVu Sans Mono") << 12.0 << QSize(637, 386)
                                << QRect(17, 29, 600, 42);
    QTest::addRow("monospaced, 16 pt") << QStringLiteral("DejaVu Sans Mono") << 16 * 96 / 72.0
                                       << QSize(1133, 687) << QRect(31, 52, 1067, 74);
}

void WindowLayoutTest::scalesWithFont()
{
    QFETCH(QString, family);
    QFETCH(double, pixelSize);
    QFETCH(QSize, leastSize);
    QFETCH(QRect, memo);

    const QFont desktopFont = QApplication::font();
    const auto restoreFont = qScopeGuard([&] { QApplication::setFont(desktopFont); });
    QFont font(family);
    font.setPointSizeF(pixelSize * 72 / 96); // the test screens have 96 dpi
    QApplication::setFont(font);
    ComposerWindow window;
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;
    if (form.font().family() != family) {
        // The system has the design's own font (Tahoma on Windows): the window takes it at the
        // design's size, whatever the application's font.
        leastSize = DesignSize;
        memo = DesignMemo;
    }

    QCOMPARE(form.height(), leastSize.height());
    QVERIFY2(form.width() >= leastSize.width(), qPrintable(QString::number(form.width())));
    QCOMPARE(form.minimumSize(), form.size()); // fixed: no resizing, no maximizing
    QCOMPARE(form.maximumSize(), form.size());
    const QRect shownMemo = Control<QPlainTextEdit>(form, "MemoNotificationText")->geometry();
    QCOMPARE(shownMemo.topLeft(), memo.topLeft());
    QCOMPARE(shownMemo.height(), memo.height());
    // The memo reaches the right edge of the fields and buttons, however far the window grew.
    QVERIFY(shownMemo.width() >= memo.width());
    QCOMPARE(shownMemo.right(), Control<QPushButton>(form, "BtnSendPush")->geometry().right());
    CheckLayoutWithEveryField(form);
}

void WindowLayoutTest::placedControlsTakeTheirSizeHint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("margin");

    const QString longCaption = QStringLiteral("Custom Notification Title");
    QTest::addRow("label") << "label" << longCaption << 16.0 << false << 0;
    QTest::addRow("bold label") << "label" << QStringLiteral("555") << 16.0 << true << 0;
    QTest::addRow("small label") << "label" << QStringLiteral("www.example.com") << 7.0 << false
                                 << 0;
    QTest::addRow("label with margin") << "label" << longCaption << 16.0 << false << 3;
    QTest::addRow("button") << "button" << QStringLiteral("Reset Fields") << 16.0 << false << 0;
    QTest::addRow("bold button") << "button" << QStringLiteral("Send Push") << 22.0 << true << 0;
}

// Placing measures captions itself rather than through the size hints, which measure them more
// than once; a control given too little room must still end up as large as its size hint asks
// (a button as high: its width leaves out some styles' least width on purpose).
void WindowLayoutTest::placedControlsTakeTheirSizeHint()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(double, pixelSize);
    QFETCH(bool, bold);
    QFETCH(int, margin);

    QWidget window;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    QWidget* control = nullptr;
    if (kind == QLatin1String("label")) {
        auto* label = new QLabel(caption, &window);
        label->setTextFormat(Qt::PlainText);
        label->setMargin(margin);
        control = label;
    } else {
        control = new QPushButton(caption, &window);
    }
    control->setFont(font);

    PlaceRightAligned(control, QRect(100, 100, 1, 1));

    if (kind == QLatin1String("label")) {
        QCOMPARE(control->size(), control->sizeHint());
    } else {
        QCOMPARE(control->height(), control->sizeHint().height());
    }
    QCOMPARE(control->geometry().right(), 100); // grown to the left
}

void WindowLayoutTest::coloursFollowThePalette()
{
    const QPalette desktopPalette = QApplication::palette();
    const auto restorePalette = qScopeGuard([&] { QApplication::setPalette(desktopPalette); });
    QPalette light = desktopPalette;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    QApplication::setPalette(light);
    ComposerWindow window;
    window.Run();
    TFormMain& form = window.form;
    auto* memo = Control<QPlainTextEdit>(form, "MemoNotificationText");
    auto* link = Control<LinkLabel>(form, "Label11");
    QCOMPARE(memo->palette().color(QPalette::Text), QColor(0x00, 0x80, 0x00));
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xff));

    // The desktop turns dark while the window is open (qt6ct's "darker" scheme).
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    dark.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
    QApplication::setPalette(dark);

    QTRY_COMPARE(memo->palette().color(QPalette::Text), QColor(0x00, 0xc8, 0x00));
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0x7b, 0x7b, 0xff));
    QCOMPARE(memo->palette().color(QPalette::Inactive, QPalette::Text), QColor(0x00, 0xc8, 0x00));
}

void WindowLayoutTest::desktopLayout()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("needs the X11 platform: desktop_settings.sh runs it");
    }
    ComposerWindow window("[Tellwisp Keys]\nAppID=4f1c-92ab-7d3e\nSecret=s3cr3t\n");
    QVERIFY(window.RunUntilExposed());
    TFormMain& form = window.form;
    auto* memo = Control<QPlainTextEdit>(form, "MemoNotificationText");
    auto* link = Control<LinkLabel>(form, "Label11");
    QTest::keyClicks(
        memo, QStringLiteral("Our spring sale starts today: 20% off everything in the app!"));
    Control<QCheckBox>(form, "CBLongText")->setChecked(true);
    Control<QLineEdit>(form, "EditLongText")
        ->setText(QStringLiteral("Open the app and tap Deals to see every offer."));
    Control<QCheckBox>(form, "CBOpenURL")->setChecked(true);
    Control<QLineEdit>(form, "EditOpenURL")->setText(QStringLiteral("example.com/deals"));
    // Only the letters are measured: a read-only memo draws no caret.
    memo->setReadOnly(true);
    // There is no window manager to activate the window; the paint only has to reach the server.
    QTest::qWait(300);

    const qreal ratio = form.devicePixelRatioF();
    const QImage shot =
        form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!shot.isNull());
    if (const QString path = qEnvironmentVariable("TELLWISP_SCREENSHOT"); !path.isEmpty()) {
        QVERIFY(shot.save(path));
    }
    const auto deviceRect = [&](const QWidget* control) {
        const QRectF logical(control->mapTo(&form, QPoint()), control->size());
        return QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect() &
               shot.rect();
    };

    // The text's colour is the one that stands out most from the most common colour, the
    // background: the fully covered pixels of its letters.
    const auto textAndBackground = [&](const QRect& area) {
        std::map<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                ++counts[shot.pixel(x, y)];
            }
        }
        QRgb background = 0;
        int most = 0;
        for (const auto& [colour, count] : counts) {
            if (count > most) {
                most = count;
                background = colour;
            }
        }
        QRgb text = background;
        for (const auto& [colour, count] : counts) {
            if (Contrast(colour, background) > Contrast(text, background)) {
                text = colour;
            }
        }
        return std::pair{text, background};
    };
    const int inset = int(std::ceil(3 * ratio)); // inside the memo's frame and margin
    const auto [message, memoBackground] =
        textAndBackground(deviceRect(memo).adjusted(inset, inset, -inset, -inset));
    const auto [linkText, linkBackground] = textAndBackground(deviceRect(link));
    const auto measured = [](QRgb text, QRgb background) {
        return QStringLiteral("%1 on %2: %3:1")
            .arg(QColor(text).name(), QColor(background).name())
            .arg(Contrast(text, background), 0, 'f', 2);
    };
    qInfo("message %s; link %s (its colour %s)", qPrintable(measured(message, memoBackground)),
          qPrintable(measured(linkText, linkBackground)),
          qPrintable(link->palette().color(QPalette::Inactive, QPalette::WindowText).name()));
    // On a middle grey no shade of the hue reads well; the darkest or lightest comes closest.
    const auto grey = [](QRgb colour) {
        return qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour);
    };
    QVERIFY2(grey(message) || (qGreen(message) > qRed(message) && qGreen(message) > qBlue(message)),
             "the message is not green");
    QVERIFY2(grey(linkText) ||
                 (qBlue(linkText) > qRed(linkText) && qBlue(linkText) > qGreen(linkText)),
             "the link is not blue");
    // The drawn link is the palette's colour.
    const auto near = [](QRgb colour, QRgb expected) {
        return qAbs(qRed(colour) - qRed(expected)) + qAbs(qGreen(colour) - qGreen(expected)) +
                   qAbs(qBlue(colour) - qBlue(expected)) <=
               24;
    };
    const QRgb linkColour = link->palette().color(QPalette::Inactive, QPalette::WindowText).rgb();
    QVERIFY2(near(linkText, linkColour), qPrintable(QColor(linkColour).name()));
    QCOMPARE(link->palette().color(QPalette::Active, QPalette::WindowText).rgb(), linkColour);
    // Both read at 4.5:1 as drawn, the link's thin anti-aliased strokes too.
    QVERIFY(Contrast(message, memoBackground) >= 4.5);
    QVERIFY(Contrast(linkText, linkBackground) >= 4.5);
    // Disabled text keeps the palette's own colour.
    QCOMPARE(memo->palette().color(QPalette::Disabled, QPalette::Text),
             QApplication::palette(memo).color(QPalette::Disabled, QPalette::Text));
    QCOMPARE(link->palette().color(QPalette::Disabled, QPalette::WindowText),
             QApplication::palette(link).color(QPalette::Disabled, QPalette::WindowText));
    // On a light background they are the design's colours.
    if (Luminance(memoBackground) > 0.5) {
        QCOMPARE(QColor(message), QColor(0x00, 0x80, 0x00));
    }
    if (Luminance(linkBackground) > 0.5) {
        QCOMPARE(QColor(linkColour), QColor(0x00, 0x00, 0xff));
    }

    // The memo's frame: near each edge a whole line of pixels stands out from the field.
    const QRect frame = deviceRect(memo);
    const auto lineDrawn = [&](QPoint from, QPoint step, int length) {
        int drawn = 0;
        for (int i = 0; i < length; ++i) {
            drawn += Contrast(shot.pixel(from + i * step), memoBackground) >= 3 ? 1 : 0;
        }
        return drawn == length;
    };
    const int depth = int(std::ceil(ratio)) + 1; // device pixels in from the edge
    const auto edgeDrawn = [&](QPoint corner, QPoint inward, QPoint along, int length) {
        for (int d = 0; d < depth; ++d) {
            if (lineDrawn(corner + d * inward, along, length)) {
                return true;
            }
        }
        return false;
    };
    const int w = frame.width() - 2 * depth;
    const int h = frame.height() - 2 * depth;
    QVERIFY2(edgeDrawn(frame.topLeft() + QPoint(depth, 0), QPoint(0, 1), QPoint(1, 0), w),
             "the memo's top line is missing");
    QVERIFY2(edgeDrawn(frame.bottomLeft() + QPoint(depth, 0), QPoint(0, -1), QPoint(1, 0), w),
             "the memo's bottom line is missing");
    QVERIFY2(edgeDrawn(frame.topLeft() + QPoint(0, depth), QPoint(1, 0), QPoint(0, 1), h),
             "the memo's left line is missing");
    QVERIFY2(edgeDrawn(frame.topRight() + QPoint(0, depth), QPoint(-1, 0), QPoint(0, 1), h),
             "the memo's right line is missing");

    CheckLayoutWithEveryField(form);
}

QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
