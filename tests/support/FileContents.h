#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tellwisp::testing {

// The bytes of the file at `path`, or `whenUnreadable` when it cannot be read. The default
// marker is held by no file a test expects, so that a missing file never passes for an empty one.
inline QByteArray FileContents(const QString& path,
                               const QByteArray& whenUnreadable = QByteArrayLiteral("<unreadable>"))
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : whenUnreadable;
}

} // namespace tellwisp::testing
