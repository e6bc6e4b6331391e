#include "platform/RegularFile.h"

#include <QFileInfo>

namespace tellwisp {

bool OpenRegularFile(const QString& path, QFile& file)
{
    // Pipes and devices have names of their own on Windows (\\.\pipe\..., \\.\NUL), which a
    // path to a file does not take, and a folder does not open as a file.
    file.setFileName(path);
    return QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
}

} // namespace tellwisp
