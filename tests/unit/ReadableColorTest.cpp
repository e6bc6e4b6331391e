// The message's and the link's colours on light and dark backgrounds.

#include "composer/ReadableColor.h"

#include <QTest>

using namespace tellwisp;

class ReadableColorTest : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatio_data();
    void contrastRatio();
    void readableColor_data();
    void readableColor();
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
    QTest::addColumn<QColor>("readable");

    // Light backgrounds keep the design, even a greyish one.
    QTest::addRow("green on white") << green << QColor(Qt::white) << green;
    QTest::addRow("blue on Fusion's window") << blue << QColor(0xef, 0xef, 0xef) << blue;
    QTest::addRow("green on light grey") << green << QColor(0xc0, 0xc0, 0xc0) << green;
    // Dark ones get the same hue, just light enough for 4.5:1.
    QTest::addRow("green on qt6ct darker")
        << green << QColor(0x3d, 0x3d, 0x3d) << QColor(0x00, 0xc2, 0x00);
    QTest::addRow("blue on qt6ct darker")
        << blue << QColor(0x22, 0x20, 0x20) << QColor(0x77, 0x77, 0xff);
    QTest::addRow("green on Adwaita-dark")
        << green << QColor(0x24, 0x24, 0x24) << QColor(0x00, 0xa2, 0x00);
    QTest::addRow("blue on Adwaita-dark")
        << blue << QColor(0x32, 0x32, 0x32) << QColor(0x8d, 0x8d, 0xff);
    QTest::addRow("green on black") << green << QColor(Qt::black) << QColor(0x00, 0x88, 0x00);
    QTest::addRow("blue on black") << blue << QColor(Qt::black) << QColor(0x5f, 0x5f, 0xff);
    // Grey where white text stands out more than black: the green goes nearly white.
    QTest::addRow("green on dark grey")
        << green << QColor(0x70, 0x70, 0x70) << QColor(0xd5, 0xff, 0xd5);
    // Grey where black stands out more counts as light, whatever the contrast.
    QTest::addRow("green on light grey by a hair") << green << QColor(0x76, 0x76, 0x76) << green;
}

void ReadableColorTest::readableColor()
{
    QFETCH(QColor, designed);
    QFETCH(QColor, background);
    QFETCH(QColor, readable);
    QCOMPARE(ReadableColor(designed, background).name(), readable.name());
}

QTEST_MAIN(ReadableColorTest)
#include "ReadableColorTest.moc"
