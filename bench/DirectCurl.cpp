// The request that "Send Push" sends, sent by starting curl straight away: the same arguments
// and the same input (the App ID's and the secret's header lines on standard input, the body on
// descriptor 3), built by the program's own functions, but no window, no event loop and no
// detaching in between.
//
//   tellwisp-bench-direct-curl --requests DIR --app-id ID --secret SECRET --message TEXT
//                              [--runs N]
//
// curl is pointed at the capture server that saves into DIR (through CURL_HOME). For each run
// prints the milliseconds from starting curl to the request being complete at the server.

#include "Processes.h"
#include "RequestWatch.h"
#include "Timing.h"
#include "push/CurlDispatch.h"
#include "push/PushRequest.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tellwisp::bench {

namespace {

constexpr int TimeoutMs = 30 * 1000;

bool WriteAll(int descriptor, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = write(descriptor, next, size_t(left));
        if (written < 0) {
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// Starts curl once and returns the milliseconds until the server had the whole request.
double SendOnce(const std::vector<std::string>& argv, const ProgramInput& input,
                RequestWatch& watch)
{
    int standardInput[2];
    int extraInput[2];
    if (pipe2(standardInput, O_CLOEXEC) != 0 || pipe2(extraInput, O_CLOEXEC) != 0) {
        std::perror("pipe");
        return -1;
    }
    const int nullDevice = open("/dev/null", O_RDWR | O_CLOEXEC);
    watch.Drain();

    const double start = NowMs();
    const pid_t curl = Spawn(
        argv, {{standardInput[0], 0}, {nullDevice, 1}, {nullDevice, 2}, {extraInput[0], 3}}, true);
    close(standardInput[0]);
    close(extraInput[0]);
    close(nullDevice);
    const bool written = WriteAll(standardInput[1], input.standardInput) &&
                         WriteAll(extraInput[1], input.extraInput);
    close(standardInput[1]);
    close(extraInput[1]);
    const double arrived = curl > 0 && written ? watch.WaitForNext(TimeoutMs) : -1;

    if (curl > 0) {
        WaitFor(curl);
    }
    return arrived < 0 ? -1 : arrived - start;
}

int Run(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the program's curl command, started directly, to the request's "
                       "last byte at the capture server."));
    parser.addHelpOption();
    const QCommandLineOption requestsOption(
        QStringLiteral("requests"), QStringLiteral("The folder the capture server saves into."),
        QStringLiteral("DIR"));
    const QCommandLineOption appIdOption(QStringLiteral("app-id"), QStringLiteral("The AppID."),
                                         QStringLiteral("ID"));
    const QCommandLineOption secretOption(QStringLiteral("secret"), QStringLiteral("The Secret."),
                                          QStringLiteral("SECRET"));
    const QCommandLineOption messageOption(QStringLiteral("message"),
                                           QStringLiteral("The notification text."),
                                           QStringLiteral("TEXT"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Requests to time."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    parser.addOptions({requestsOption, appIdOption, secretOption, messageOption, runsOption});
    parser.process(application);
    const std::string requests = parser.value(requestsOption).toLocal8Bit().toStdString();
    Credentials credentials;
    credentials.appId = parser.value(appIdOption);
    credentials.secret = parser.value(secretOption);
    NotificationTexts texts;
    texts.message = parser.value(messageOption);
    const int runs = parser.value(runsOption).toInt();
    if (requests.empty() || runs < 1) {
        parser.showHelp(2);
    }

    const CurlCommand command = CurlCommandFor(MakePushRequest(credentials, texts));
    std::vector<std::string> curlArgv{CurlProgram};
    for (qsizetype i = 0; i < command.arguments.size(); ++i) {
        const QString suffix =
            i == command.input.extraInputArgument ? QStringLiteral("/dev/fd/3") : QString();
        curlArgv.push_back((command.arguments[i] + suffix).toLocal8Bit().toStdString());
    }
    RequestWatch watch(requests);
    if (!watch.Ok()) {
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        const double elapsed = SendOnce(curlArgv, command.input, watch);
        if (elapsed < 0) {
            std::fputs("tellwisp-bench-direct-curl: the request did not arrive\n", stderr);
            return 1;
        }
        std::printf("%.3f\n", elapsed);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

} // namespace tellwisp::bench

int main(int argc, char** argv)
{
    return tellwisp::bench::Run(argc, argv);
}
