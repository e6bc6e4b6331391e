#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

#include <array>
#include <set>

namespace tellwisp {

namespace {

const std::array<int, 6> IconSizes = {16, 32, 48, 64, 128, 256};

} // namespace

class IconResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void pngIsRgbaOfItsSize_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : IconSizes) {
            QTest::addRow("%d px", size) << size;
        }
    }

    void pngIsRgbaOfItsSize()
    {
        QFETCH(int, size);
        const QString path = QStringLiteral(":/icons/tellwisp-sender-%1.png").arg(size);

        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " is not in the resources"));
        const QByteArray bytes = file.readAll();
        // The PNG header (IHDR) right after the signature: 8 bits a channel, colour type 6
        // (RGBA). An indexed image with a transparent colour would still load with alpha.
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        QVERIFY(bytes.size() > 26);
        QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(int(quint8(bytes[24])), 8);
        QCOMPARE(int(quint8(bytes[25])), 6);

        const QImage image(path);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        // The tile has round corners on a clear background (a trace of edge smoothing may
        // reach the corner pixel), and is solid in the middle.
        QVERIFY(qAlpha(image.pixel(0, 0)) < 16);
        QVERIFY(qAlpha(image.pixel(size - 1, size - 1)) < 16);
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }

    void undecodedPixelsMatchThePng_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64}) {
            QTest::addRow("%d px", size) << size;
        }
    }

    // The window's icon is read from the undecoded pixels, which must not drift from the PNGs.
    void undecodedPixelsMatchThePng()
    {
        QFETCH(int, size);
        QFile raw(QStringLiteral(":/icons/tellwisp-sender-%1.rgba").arg(size));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray pixels = raw.readAll();
        QCOMPARE(pixels.size(), size * size * 4);
        const QImage png = QImage(QStringLiteral(":/icons/tellwisp-sender-%1.png").arg(size))
                               .convertToFormat(QImage::Format_RGBA8888);
        QCOMPARE(png.size(), QSize(size, size));
        for (int y = 0; y < size; ++y) {
            QVERIFY2(pixels.mid(y * size * 4, size * 4) ==
                         QByteArray(reinterpret_cast<const char*>(png.constScanLine(y)), size * 4),
                     qPrintable(QStringLiteral("row %1").arg(y)));
        }
    }

    void icoHoldsEverySizeAt32Bits()
    {
        QFile file(QStringLiteral(TELLWISP_ICON_FILE));
        QVERIFY2(file.open(QIODevice::ReadOnly), TELLWISP_ICON_FILE);
        const QByteArray bytes = file.readAll();
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());

        // ICONDIR: reserved 0, type 1 (icon), image count; then one 16-byte entry per image.
        QVERIFY(bytes.size() >= 6);
        QCOMPARE(qFromLittleEndian<quint16>(data), quint16(0));
        QCOMPARE(qFromLittleEndian<quint16>(data + 2), quint16(1));
        const int count = qFromLittleEndian<quint16>(data + 4);
        QCOMPARE(count, int(IconSizes.size()));
        QVERIFY(bytes.size() >= 6 + 16 * count);

        std::set<int> sizes;
        for (int i = 0; i < count; ++i) {
            const uchar* entry = data + 6 + 16 * i;
            // A width or height byte of 0 means 256.
            const int width = entry[0] == 0 ? 256 : entry[0];
            const int height = entry[1] == 0 ? 256 : entry[1];
            QCOMPARE(height, width);
            QCOMPARE(qFromLittleEndian<quint16>(entry + 6), quint16(32));
            sizes.insert(width);

            const quint32 length = qFromLittleEndian<quint32>(entry + 8);
            const quint32 offset = qFromLittleEndian<quint32>(entry + 12);
            QVERIFY(quint64(offset) + length <= quint64(bytes.size()));
            const QByteArray image = bytes.mid(int(offset), int(length));
            if (image.startsWith("\x89PNG")) {
                // Large images are stored as PNG, which says its own size.
                QVERIFY(image.size() > 26);
                const auto* ihdr = reinterpret_cast<const uchar*>(image.constData()) + 16;
                QCOMPARE(int(qFromBigEndian<quint32>(ihdr)), width);
                QCOMPARE(int(quint8(image[25])), 6);
            } else {
                // Otherwise a BITMAPINFOHEADER, its height counting the image and its mask.
                QVERIFY(image.size() >= 40);
                const auto* header = reinterpret_cast<const uchar*>(image.constData());
                QCOMPARE(qFromLittleEndian<quint32>(header), quint32(40));
                QCOMPARE(qFromLittleEndian<qint32>(header + 4), qint32(width));
                QCOMPARE(qFromLittleEndian<qint32>(header + 8), qint32(2 * width));
                QCOMPARE(qFromLittleEndian<quint16>(header + 14), quint16(32));
            }
        }
        QCOMPARE(sizes, std::set<int>(IconSizes.begin(), IconSizes.end()));
    }
};

} // namespace tellwisp

QTEST_MAIN(tellwisp::IconResourcesTest)
#include "IconResourcesTest.moc"
