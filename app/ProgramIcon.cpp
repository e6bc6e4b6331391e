#include "app/ProgramIcon.h"

// Resources compiled into a static library must be registered by hand, outside any namespace.
static void RegisterResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tellwisp {

QIcon ProgramIcon()
{
    static const bool registered = (RegisterResources(), true);
    Q_UNUSED(registered);
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/tellwisp-sender-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace tellwisp
