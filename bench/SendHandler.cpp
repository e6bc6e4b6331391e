// How long one press of "Send Push" keeps the event loop busy: the real window with the real
// platform (only the folder of the credentials file is the benchmark's), its button clicked
// every few milliseconds from the event loop, each click timed from the press to the handler's
// return. curl really starts each time; point it at a local server through CURL_HOME.
//
//   tellwisp-bench-send-handler --ini-folder DIR --message TEXT [--presses N] [--interval-ms MS]
//
// Prints "handler_ms median=M max=X presses=N" and every press's time on a line of its own.

#include "Timing.h"
#include "composer/Main.h"
#include "platform/DesktopPlatform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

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

int Usage()
{
    std::fputs("usage: tellwisp-bench-send-handler --ini-folder DIR --message TEXT "
               "[--presses N] [--interval-ms MS]\n",
               stderr);
    return 2;
}

int Run(int argc, char** argv)
{
    QApplication application(argc, argv);
    QString folder;
    QString message;
    int presses = 100;
    int intervalMs = 10;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            return Usage();
        }
        const QString& option = arguments[i];
        const QString& value = arguments[i + 1];
        if (option == QLatin1String("--ini-folder")) {
            folder = QDir::toNativeSeparators(QDir(value).absolutePath() + u'/');
        } else if (option == QLatin1String("--message")) {
            message = value;
        } else if (option == QLatin1String("--presses")) {
            presses = value.toInt();
        } else if (option == QLatin1String("--interval-ms")) {
            intervalMs = value.toInt();
        } else {
            return Usage();
        }
    }
    if (folder.isEmpty() || message.isEmpty() || presses < 1) {
        return Usage();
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
    QTimer pacer;
    pacer.setInterval(intervalMs);
    QObject::connect(&pacer, &QTimer::timeout, [&] {
        QElapsedTimer clock;
        clock.start();
        send->click(); // press, release and the clicked handler, all before it returns
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (int(times.size()) == presses) {
            QCoreApplication::quit();
        }
    });
    pacer.start();
    QApplication::exec();

    std::printf("handler_ms median=%.3f max=%.3f presses=%d\n", Median(times), Max(times),
                int(times.size()));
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
