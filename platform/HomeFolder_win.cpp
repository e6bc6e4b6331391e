#include "platform/HomeFolder.h"

#include <QDir>

namespace tellwisp {

// The user's profile folder, as Windows keeps it.
QString UserHomeFolder()
{
    return QDir::toNativeSeparators(QDir::homePath());
}

} // namespace tellwisp
