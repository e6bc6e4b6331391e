// How long one press of "Send Push" keeps the event loop busy: the real window with the real
// platform (only the folder of the credentials file is the benchmark's), its button clicked
// every few milliseconds from the event loop, each click timed from the press to the handler's
// return. curl really starts each time; point it at a local server through CURL_HOME.
//
//   tellwisp-bench-send-handler --ini-folder DIR --message TEXT [--presses N] [--interval-ms MS]
//
// Prints "handler_ms median=M max=X presses=N", then where the presses' time went:
// "cpu_ms median=M max=X wait_ms median=M max=X asleep_ms median=M max=X curl_cpu_ms=T" (the
// GUI thread's own CPU time per press, CLOCK_THREAD_CPUTIME_ID; its time runnable but without a
// core, from its schedstat; the rest, when it was not runnable at all, as in posix_spawn waiting
// for the child's exec; the CPU time of all the curl processes the burst started), then every
// press's time on a line of its own.

#include "Processes.h"
#include "Timing.h"
#include "composer/Main.h"
#include "platform/DesktopPlatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace tellwisp::bench {

namespace {

// The desktop platform, reading the credentials file from the benchmark's folder.
class BenchPlatform : public DesktopPlatform
{
public:
    explicit BenchPlatform(QString folder) : folder_(std::move(folder)) {}
    QString ExecutableFolder() const override { return folder_; }

private:
    QString folder_;
};

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

int Run(int argc, char** argv)
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times each press of Send Push in the real window, in process."));
    parser.addHelpOption();
    const QCommandLineOption folderOption(QStringLiteral("ini-folder"),
                                          QStringLiteral("The folder of the credentials file."),
                                          QStringLiteral("DIR"));
    const QCommandLineOption messageOption(QStringLiteral("message"),
                                           QStringLiteral("The notification text."),
                                           QStringLiteral("TEXT"));
    const QCommandLineOption pressesOption(QStringLiteral("presses"),
                                           QStringLiteral("Presses to time."), QStringLiteral("N"),
                                           QStringLiteral("100"));
    const QCommandLineOption intervalOption(QStringLiteral("interval-ms"),
                                            QStringLiteral("Time between presses."),
                                            QStringLiteral("MS"), QStringLiteral("10"));
    parser.addOptions({folderOption, messageOption, pressesOption, intervalOption});
    parser.process(application);
    const QString folder =
        parser.isSet(folderOption)
            ? QDir::toNativeSeparators(QDir(parser.value(folderOption)).absolutePath() + u'/')
            : QString();
    const QString message = parser.value(messageOption);
    const int presses = parser.value(pressesOption).toInt();
    const int intervalMs = parser.value(intervalOption).toInt();
    if (folder.isEmpty() || message.isEmpty() || presses < 1) {
        parser.showHelp(2);
    }

    BenchPlatform platform(folder);
    TFormMain window(platform);
    if (platform.Terminated()) {
        std::fputs("the window did not start: is curl on PATH and the credentials file set?\n",
                   stderr);
        return 1;
    }
    window.show();
    auto* memo = window.findChild<QPlainTextEdit*>(QStringLiteral("MemoNotificationText"));
    auto* send = window.findChild<QPushButton*>(QStringLiteral("BtnSendPush"));
    if (!memo || !send) {
        std::fputs("the window has no MemoNotificationText or BtnSendPush\n", stderr);
        return 1;
    }
    memo->setPlainText(message);
    if (!send->isEnabled()) {
        std::fputs("Send Push stays disabled with a message\n", stderr);
        return 1;
    }

    std::vector<double> times;
    std::vector<double> cpuTimes;
    std::vector<double> waitTimes;
    std::vector<double> asleepTimes;
    const pid_t pid = getpid();
    const pid_t guiThread = pid_t(syscall(SYS_gettid));
    const double curlCpuBefore = CpuMs(pid, true);
    QTimer pacer;
    pacer.setInterval(intervalMs);
    QObject::connect(&pacer, &QTimer::timeout, [&] {
        const ThreadTimes scheduledBefore = SchedStat(pid, guiThread);
        const double cpuBefore = ThreadCpuMs();
        QElapsedTimer clock;
        clock.start();
        send->click(); // press, release and the clicked handler, all before it returns
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpuTimes.push_back(ThreadCpuMs() - cpuBefore);
        waitTimes.push_back(SchedStat(pid, guiThread).waitMs - scheduledBefore.waitMs);
        asleepTimes.push_back(times.back() - cpuTimes.back() - waitTimes.back());
        if (int(times.size()) == presses) {
            // The last curl processes end and are reaped before their CPU time is read.
            QTimer::singleShot(1000, &QCoreApplication::quit);
            pacer.stop();
        }
    });
    pacer.start();
    QApplication::exec();

    std::printf("handler_ms median=%.3f max=%.3f presses=%d\n", Median(times), Max(times),
                int(times.size()));
    std::printf("cpu_ms median=%.3f max=%.3f wait_ms median=%.3f max=%.3f asleep_ms median=%.3f "
                "max=%.3f curl_cpu_ms=%.0f\n",
                Median(cpuTimes), Max(cpuTimes), Median(waitTimes), Max(waitTimes),
                Median(asleepTimes), Max(asleepTimes), CpuMs(pid, true) - curlCpuBefore);
    for (const double time : times) {
        std::printf("%.3f\n", time);
    }
    return 0;
}

} // namespace

} // namespace tellwisp::bench

int main(int argc, char** argv)
{
    return tellwisp::bench::Run(argc, argv);
}
