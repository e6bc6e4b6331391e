// How long a paste of a huge text keeps the window busy, and how much memory it takes, beside
// the floor: a plain Qt program that only fetches the same text from the clipboard
// (tellwisp-bench-minimal-paste). The driver owns the clipboard and starts the two in turns,
// each a fresh process; the first round is not counted.
//
//   tellwisp-bench-paste --floor PATH [--runs N]
//
// Cases: 20 MB of letters and 20 MB of short lines (2 million lines of 9 letters) pasted into
// the notification memo (limit 107), and 8 MiB pasted into a URL field, which has no limit,
// with the time of one key typed after it.
//
// Run as a child: tellwisp-bench-paste --memo | --url. Prints "<ms> <peak KiB> <length>
// <CPU ms>" (and, for --url, "<key ms>" after): the paste's time from the key press to its
// drawing, the peak resident set (VmHWM) afterwards, the text's length, and the GUI thread's
// time on a core (CLOCK_THREAD_CPUTIME_ID) during the paste.

#include "Timing.h"
#include "composer/DesignRectangles.h"
#include "composer/Main.h"
#include "composer/NotificationMemo.h"
#include "composer/OptionField.h"

#include <QApplication>
#include <QClipboard>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QVBoxLayout>

#include <cstdio>
#include <limits>
#include <time.h>
#include <vector>

namespace tellwisp::bench {

namespace {

// A control's place in the window, as designed.
QRect Rect(const DesignRect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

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

void WaitShown()
{
    QElapsedTimer shown;
    shown.start();
    while (shown.elapsed() < 300) {
        QApplication::processEvents();
    }
}

// A key press handled whole: the handler, then the layout and drawing it left to the loop.
double TimedKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                double* cpuMs = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = ThreadCpuMs();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
    target->repaint();
    if (cpuMs) {
        *cpuMs = ThreadCpuMs() - cpu;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

int RunMemo()
{
    QWidget window;
    auto* memo = new NotificationMemo(&window);
    memo->SetSentLengthLimit(MessageMaxLength);
    memo->setGeometry(Rect(design::MemoNotificationText));
    window.resize(design::FormMain.width, design::FormMain.height);
    window.show();
    memo->setFocus();
    WaitShown();
    double cpu = 0;
    const double ms = TimedKey(memo, Qt::Key_V, Qt::ControlModifier, QString(), &cpu);
    std::printf("%.1f %ld %d %.1f\n", ms, PeakKib(), memo->TextLength(), cpu);
    return memo->TextLength() == MessageMaxLength ? 0 : 1;
}

int RunUrl()
{
    QWidget window;
    auto* field = new OptionField(&window);
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setGeometry(Rect(design::EditOpenURL));
    window.resize(design::FormMain.width, design::FormMain.height);
    window.show();
    field->setFocus();
    WaitShown();
    double cpu = 0;
    const double ms = TimedKey(field, Qt::Key_V, Qt::ControlModifier, QString(), &cpu);
    const long peak = PeakKib();
    const double key = TimedKey(field, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    std::printf("%.1f %ld %lld %.1f %.1f\n", ms, peak, qlonglong(field->text().size()), cpu, key);
    return 0;
}

struct Sample
{
    double ms = 0;
    double peakMib = 0;
    double cpuMs = 0;
    double keyMs = 0;
};

// Starts a child and serves the clipboard to it until it ends.
bool RunChild(const QString& program, const QStringList& arguments, Sample* sample)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    child.start(program, arguments);
    loop.exec();
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || fields.size() < 4) {
        std::fprintf(stderr, "paste bench: %s failed\n", qPrintable(program));
        return false;
    }
    sample->ms = fields[0].toDouble();
    sample->peakMib = fields[1].toDouble() / 1024;
    sample->cpuMs = fields[3].toDouble();
    sample->keyMs = fields.size() > 4 ? fields[4].toDouble() : 0;
    return true;
}

bool RunCase(const char* name, const QString& text, const QString& floor, const QStringList& mode,
             int runs)
{
    QGuiApplication::clipboard()->setText(text);
    std::vector<double> floorMs, floorMib, floorCpu, ownMs, ownMib, ownCpu, keyMs;
    for (int run = 0; run <= runs; ++run) {
        Sample floorSample, own;
        if (!RunChild(floor, {}, &floorSample) ||
            !RunChild(QCoreApplication::applicationFilePath(), mode, &own)) {
            return false;
        }
        if (run == 0) {
            continue; // warms the caches for both
        }
        floorMs.push_back(floorSample.ms);
        floorMib.push_back(floorSample.peakMib);
        floorCpu.push_back(floorSample.cpuMs);
        ownCpu.push_back(own.cpuMs);
        ownMs.push_back(own.ms);
        ownMib.push_back(own.peakMib);
        keyMs.push_back(own.keyMs);
    }
    std::printf("%s: floor %.0f ms (CPU %.0f), %.1f MiB peak; paste %.0f ms (CPU %.0f, max %.0f), "
                "%.1f MiB peak: %+.0f ms (CPU %+.0f), %+.1f MiB",
                name, Median(floorMs), Median(floorCpu), Median(floorMib), Median(ownMs),
                Median(ownCpu), Max(ownMs), Median(ownMib), Median(ownMs) - Median(floorMs),
                Median(ownCpu) - Median(floorCpu), Median(ownMib) - Median(floorMib));
    if (mode.contains(QStringLiteral("--url"))) {
        std::printf("; a key after it %.0f ms", Median(keyMs));
    }
    std::printf("\n");
    std::fflush(stdout);
    return true;
}

} // namespace

} // namespace tellwisp::bench

int main(int argc, char* argv[])
{
    using namespace tellwisp::bench;
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("memo"), QStringLiteral("Paste into the memo (child).")});
    parser.addOption({QStringLiteral("url"), QStringLiteral("Paste into a URL field (child).")});
    parser.addOption(
        {QStringLiteral("floor"), QStringLiteral("The floor program."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("runs"), QStringLiteral("Samples a figure."),
                      QStringLiteral("n"), QStringLiteral("7")});
    parser.process(application);
    if (parser.isSet(QStringLiteral("memo"))) {
        return RunMemo();
    }
    if (parser.isSet(QStringLiteral("url"))) {
        return RunUrl();
    }
    const QString floor = parser.value(QStringLiteral("floor"));
    const int runs = parser.value(QStringLiteral("runs")).toInt();
    if (floor.isEmpty() || runs < 1) {
        parser.showHelp(2);
    }

    const QString letters(20'000'000, u'a');
    const QString lines = QStringLiteral("abcdefghi\n").repeated(2'000'000);
    const QString url = QStringLiteral("http://example.com/") + QString(8 * 1024 * 1024 - 19, u'u');
    const bool ok =
        RunCase("20 MB of letters into the memo", letters, floor, {QStringLiteral("--memo")},
                runs) &&
        RunCase("20 MB of short lines into the memo", lines, floor, {QStringLiteral("--memo")},
                runs) &&
        // Seconds a sample: a few tell enough.
        RunCase("8 MiB into a URL field", url, floor, {QStringLiteral("--url")}, qMin(runs, 3));
    return ok ? 0 : 1;
}
