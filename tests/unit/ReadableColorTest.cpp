// The message's and the link's colours on light, grey and dark backgrounds: what ReadableColor
// promises, measured with a contrast formula of the test's own.

#include "composer/ReadableColor.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tellwisp;

namespace {

// WCAG 2's relative luminance of an opaque sRGB colour, written out apart from the program's.
double RelativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double Contrast(const QColor& first, const QColor& second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// The colour of the designed colour's hue and saturation at an HSL lightness of 0 to 255.
QColor Shade(const QColor& designed, int lightness)
{
    const QColor hsl = designed.toHsl();
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
}

QString Describe(const QColor& colour, const QColor& background)
{
    return QStringLiteral("%1 on %2, %3:1")
        .arg(colour.name(), background.name())
        .arg(Contrast(colour, background), 0, 'f', 3);
}

} // namespace

class ReadableColorTest : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatio_data();
    void contrastRatio();
    void readableColor_data();
    void readableColor();
    void noShadeReaches_data();
    void noShadeReaches();
};

void ReadableColorTest::contrastRatio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    QTest::addRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::addRow("white on black, either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    QTest::addRow("the same") << QColor(0x3d, 0x3d, 0x3d) << QColor(0x3d, 0x3d, 0x3d) << 1.0;
    QTest::addRow("design green on white") << QColor(0x00, 0x80, 0x00) << QColor(Qt::white) << 5.14;
    QTest::addRow("design blue on white") << QColor(0x00, 0x00, 0xff) << QColor(Qt::white) << 8.59;
    QTest::addRow("grey just short of AA") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
    // The faults as found: the design's colours on dark palettes.
    QTest::addRow("green on qt6ct darker")
        << QColor(0x00, 0x80, 0x00) << QColor(0x3d, 0x3d, 0x3d) << 2.11;
    QTest::addRow("blue on Adwaita-dark")
        << QColor(0x00, 0x00, 0xff) << QColor(0x32, 0x32, 0x32) << 1.49;
}

void ReadableColorTest::contrastRatio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    QVERIFY2(qAbs(ContrastRatio(first, second) - ratio) < 0.005,
             qPrintable(QString::number(ContrastRatio(first, second))));
}

void ReadableColorTest::readableColor_data()
{
    const QColor green(0x00, 0x80, 0x00);
    const QColor blue(0x00, 0x00, 0xff);
    QTest::addColumn<QColor>("designed");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("designReaches"); // 4.7:1 as designed

    // Light backgrounds: the design's colours and others, some reaching the aim (one by 0.02),
    // some short of it, by a little or by much.
    QTest::addRow("green on white") << green << QColor(Qt::white) << true;
    QTest::addRow("blue on Fusion's window") << blue << QColor(0xef, 0xef, 0xef) << true;
    QTest::addRow("blue on light grey window, 4.72:1") << blue << QColor(0xc0, 0xc0, 0xc0) << true;
    QTest::addRow("steel blue on white") << QColor(0x33, 0x66, 0x99) << QColor(Qt::white) << true;
    QTest::addRow("green on Fusion's window, 4.47:1") << green << QColor(0xef, 0xef, 0xef) << false;
    QTest::addRow("green on light grey base") << green << QColor(0xb4, 0xb4, 0xb4) << false;
    QTest::addRow("blue on light grey base") << blue << QColor(0xb4, 0xb4, 0xb4) << false;
    QTest::addRow("green on light grey window") << green << QColor(0xc0, 0xc0, 0xc0) << false;
    QTest::addRow("orange on white") << QColor(0xff, 0x80, 0x00) << QColor(Qt::white) << false;
    // Dark backgrounds, grey and coloured.
    QTest::addRow("green on qt6ct darker") << green << QColor(0x3d, 0x3d, 0x3d) << false;
    QTest::addRow("blue on qt6ct darker") << blue << QColor(0x22, 0x20, 0x20) << false;
    QTest::addRow("green on Adwaita-dark") << green << QColor(0x24, 0x24, 0x24) << false;
    QTest::addRow("blue on Adwaita-dark") << blue << QColor(0x32, 0x32, 0x32) << false;
    QTest::addRow("green on black") << green << QColor(Qt::black) << false;
    QTest::addRow("blue on black") << blue << QColor(Qt::black) << false;
    QTest::addRow("green on dark slate") << green << QColor(0x19, 0x23, 0x2d) << false;
    QTest::addRow("red on near black")
        << QColor(0xcc, 0x00, 0x00) << QColor(0x20, 0x20, 0x20) << false;
    QTest::addRow("burnt orange on dark grey")
        << QColor(0xc0, 0x40, 0x00) << QColor(0x2b, 0x2b, 0x2b) << false;
    QTest::addRow("steel blue on dark grey")
        << QColor(0x33, 0x66, 0x99) << QColor(0x1e, 0x1e, 0x1e) << false;
    // A grey where white text stands out more than black: the green goes nearly white.
    QTest::addRow("green on dark grey") << green << QColor(0x70, 0x70, 0x70) << false;
    // Designed greys stay grey.
    QTest::addRow("grey on white, 4.48:1")
        << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << false;
    QTest::addRow("grey on black") << QColor(0x80, 0x80, 0x80) << QColor(Qt::black) << true;
    QTest::addRow("dark grey on qt6ct darker")
        << QColor(0x55, 0x55, 0x55) << QColor(0x3d, 0x3d, 0x3d) << false;
    QTest::addRow("light grey on grey")
        << QColor(0x99, 0x99, 0x99) << QColor(0x50, 0x50, 0x50) << false;
}

void ReadableColorTest::readableColor()
{
    QFETCH(QColor, designed);
    QFETCH(QColor, background);
    QFETCH(bool, designReaches);
    QCOMPARE(Contrast(designed, background) >= AimedContrast, designReaches);

    const QColor readable = ReadableColor(designed, background);
    const QString what = Describe(readable, background);

    if (designReaches) {
        QCOMPARE(readable.toRgb(), designed.toRgb());
        return;
    }
    QVERIFY2(Contrast(readable, background) >= AimedContrast, qPrintable(what));
    // The same hue and saturation, a grey for a grey.
    const QColor designedHsl = designed.toHsl();
    const QColor readableHsl = readable.toHsl();
    QCOMPARE(readableHsl.hslHue(), designedHsl.hslHue());
    QCOMPARE(readableHsl.hslSaturation(), designedHsl.hslSaturation());
    // Every shade of it nearer the design's lightness falls short, on either side: the
    // neighbour one step towards the design first of all.
    const int designedLightness = designedHsl.lightness();
    const int distance = qAbs(readableHsl.lightness() - designedLightness);
    for (int lightness = qMax(0, designedLightness - distance + 1);
         lightness < qMin(256, designedLightness + distance); ++lightness) {
        const QColor nearer = Shade(designed, lightness);
        QVERIFY2(Contrast(nearer, background) < AimedContrast,
                 qPrintable(what + QStringLiteral("; nearer: ") + Describe(nearer, background)));
    }
}

void ReadableColorTest::noShadeReaches_data()
{
    QTest::addColumn<QColor>("designed");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("readable");
    // On middle grey black comes closest (4.62:1, white 4.54:1).
    QTest::addRow("green on mid grey")
        << QColor(0x00, 0x80, 0x00) << QColor(0x76, 0x76, 0x76) << QColor(Qt::black);
    QTest::addRow("blue on mid grey")
        << QColor(0x00, 0x00, 0xff) << QColor(0x76, 0x76, 0x76) << QColor(Qt::black);
}

// Where no shade of the hue reaches the aim, the text takes the one with the most contrast.
void ReadableColorTest::noShadeReaches()
{
    QFETCH(QColor, designed);
    QFETCH(QColor, background);
    QFETCH(QColor, readable);
    for (int lightness = 0; lightness <= 255; ++lightness) {
        const QColor shade = Shade(designed, lightness);
        QVERIFY2(Contrast(shade, background) < AimedContrast,
                 qPrintable(Describe(shade, background)));
    }
    QCOMPARE(ReadableColor(designed, background).name(), readable.name());
}

QTEST_MAIN(ReadableColorTest)
#include "ReadableColorTest.moc"
