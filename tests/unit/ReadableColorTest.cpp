// The message's and the link's colours on light, grey and dark backgrounds.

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

    // Where the design reaches 4.7:1 it stays.
    QTest::addRow("green on white") << green << QColor(Qt::white) << green;
    QTest::addRow("blue on Fusion's window") << blue << QColor(0xef, 0xef, 0xef) << blue;
    QTest::addRow("blue on light grey window, 4.72:1") << blue << QColor(0xc0, 0xc0, 0xc0) << blue;
    // Short of it on a light background, the same hue a little darker.
    QTest::addRow("green on Fusion's window, 4.47:1")
        << green << QColor(0xef, 0xef, 0xef) << QColor(0x00, 0x7c, 0x00);
    QTest::addRow("green on light grey base")
        << green << QColor(0xb4, 0xb4, 0xb4) << QColor(0x00, 0x50, 0x00);
    QTest::addRow("blue on light grey base")
        << blue << QColor(0xb4, 0xb4, 0xb4) << QColor(0x00, 0x00, 0xe6);
    QTest::addRow("green on light grey window")
        << green << QColor(0xc0, 0xc0, 0xc0) << QColor(0x00, 0x58, 0x00);
    // On a dark one, the same hue just light enough.
    QTest::addRow("green on qt6ct darker")
        << green << QColor(0x3d, 0x3d, 0x3d) << QColor(0x00, 0xc8, 0x00);
    QTest::addRow("blue on qt6ct darker")
        << blue << QColor(0x22, 0x20, 0x20) << QColor(0x7b, 0x7b, 0xff);
    QTest::addRow("green on Adwaita-dark")
        << green << QColor(0x24, 0x24, 0x24) << QColor(0x00, 0xa6, 0x00);
    QTest::addRow("blue on Adwaita-dark")
        << blue << QColor(0x32, 0x32, 0x32) << QColor(0x93, 0x93, 0xff);
    QTest::addRow("green on black") << green << QColor(Qt::black) << QColor(0x00, 0x8c, 0x00);
    QTest::addRow("blue on black") << blue << QColor(Qt::black) << QColor(0x63, 0x63, 0xff);
    // A grey where white text stands out more than black: the green goes nearly white.
    QTest::addRow("green on dark grey")
        << green << QColor(0x70, 0x70, 0x70) << QColor(0xe9, 0xff, 0xe9);
    // On middle grey no shade reaches 4.7:1; black comes closest (4.62:1, white 4.54:1).
    QTest::addRow("green on mid grey") << green << QColor(0x76, 0x76, 0x76) << QColor(Qt::black);
    QTest::addRow("blue on mid grey") << blue << QColor(0x76, 0x76, 0x76) << QColor(Qt::black);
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
