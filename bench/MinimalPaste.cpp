// The floor of the paste benchmark: a plain Qt program (none of the program's code) with a
// shown window that fetches the clipboard's text, as every paste must.
//
//   tellwisp-bench-minimal-paste
//
// Prints "<ms> <peak KiB> <length> <CPU ms>": the time QClipboard::text() kept the GUI thread,
// the process's peak resident set (VmHWM) afterwards, the text's length and the GUI thread's
// time on a core during the fetch.

#include "composer/DesignRectangles.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <time.h>

namespace {

// The calling thread's time on a core, in milliseconds.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

long PeakKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(tellwisp::design::FormMain.width, tellwisp::design::FormMain.height);
    window.show();
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 300) {
        QApplication::processEvents();
    }

    QElapsedTimer timer;
    timer.start();
    const double cpu = ThreadCpuMs();
    const QString text = QGuiApplication::clipboard()->text();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.1f %ld %lld %.1f\n", ms, PeakKib(), qlonglong(text.size()), ThreadCpuMs() - cpu);
    return 0;
}
