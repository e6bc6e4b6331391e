#include "app/ProgramIcon.h"

#include <QPixmap>

// Resources compiled into a static library must be registered by hand, outside any namespace.
static void RegisterResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tellwisp {

QIcon ProgramIcon()
{
    // Made once: every call would decode the images again. A window's icon travels to the X
    // server in every size it holds, and title bars, task bars and switchers draw at most 64
    // pixels; the larger sizes reach the desktop through the icon theme (see the desktop entry).
    // Never destroyed, so no image outlives the application object at exit.
    static const QIcon* const icon = [] {
        RegisterResources();
        auto* sizes = new QIcon;
        for (const int size : {16, 32, 48, 64}) {
            sizes->addPixmap(
                QPixmap(QStringLiteral(":/icons/tellwisp-sender-%1.png").arg(size), "PNG"));
        }
        return sizes;
    }();
    return *icon;
}

} // namespace tellwisp
