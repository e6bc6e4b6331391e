#include "app/ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

namespace tellwisp {

QIcon ProgramIcon()
{
    // Made once: every call would decode the images again. A window's icon travels to the X
    // server in every size it holds, and title bars, task bars and switchers draw at most 64
    // pixels; the larger sizes reach the desktop through the icon theme (see the desktop entry).
    // Never destroyed, so no image outlives the application object at exit.
    static const QIcon* const icon = [] {
        auto* sizes = new QIcon;
        for (const int size : {16, 32, 48, 64}) {
            // The pixels as they are, not the PNG: reading any image through QImageReader
            // loads every image-format plugin of Qt's (and QtSvg, libjpeg, ...) at start-up to
            // ask whether it takes the format.
            const QByteArray pixels =
                QResource(QStringLiteral(":/icons/tellwisp-sender-%1.rgba").arg(size))
                    .uncompressedData();
            if (pixels.size() != size * size * 4)
                continue;
            const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                               size * 4, QImage::Format_RGBA8888);
            sizes->addPixmap(QPixmap::fromImage(image.copy())); // not bound to `pixels`
        }
        return sizes;
    }();
    return *icon;
}

} // namespace tellwisp
