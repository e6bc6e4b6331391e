// A Windows program for launch tests: writes what it was given into files beside OUT, since its own
// output goes to the null device.
//
//   tellwisp-input-recorder OUT [@FILE] [ARGUMENT...]
//
// OUT.args: every argument after OUT, UTF-8, each ended by a line feed, OUT.pid: its process id,
// and OUT.priority: its priority class in hexadecimal, all written first; then, while a file
// OUT.hold exists, it waits before it opens FILE. OUT.0: its standard input; OUT.3: the contents
// of FILE when the first argument after OUT starts with "@"; and last OUT, empty, once all of
// that is written. Like curl 7.88, it goes on with nothing when FILE cannot be opened: only OUT
// shows that it went on.

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

bool Write(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        return 2;
    }
    const QString out = arguments.first();
    const QStringList rest = arguments.mid(1);

    QByteArray listed;
    for (const QString& argument : rest) {
        listed += argument.toUtf8() + '\n';
    }
    if (!Write(out + QLatin1String(".args"), listed) ||
        !Write(out + QLatin1String(".pid"),
               QByteArray::number(QCoreApplication::applicationPid())) ||
        !Write(out + QLatin1String(".priority"),
               QByteArray::number(quint32(GetPriorityClass(GetCurrentProcess())), 16))) {
        return 3;
    }
    while (QFile::exists(out + QLatin1String(".hold"))) {
        QThread::msleep(20);
    }
    QByteArray extra;
    if (!rest.isEmpty() && rest.first().startsWith(u'@')) {
        QFile file(rest.first().mid(1));
        if (file.open(QIODevice::ReadOnly)) {
            extra = file.readAll();
        }
    }
    // In the C runtime's default text mode a Ctrl+Z would end the input early.
    _setmode(_fileno(stdin), _O_BINARY);
    QFile standardInput;
    if (!standardInput.open(stdin, QIODevice::ReadOnly)) {
        return 4;
    }
    const QByteArray input = standardInput.readAll();
    const bool written = Write(out + QLatin1String(".0"), input) &&
                         Write(out + QLatin1String(".3"), extra) && Write(out, {});
    return written ? 0 : 1;
}
