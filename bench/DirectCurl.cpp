// The request that "Send Push" sends, sent by starting curl straight away: the same arguments
// and the same input (secret header on standard input, body on descriptor 3), built by the
// program's own functions, but no window, no event loop and no detaching in between.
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

#include <cstdio>
#include <cstring>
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

int Usage()
{
    std::fputs("usage: tellwisp-bench-direct-curl --requests DIR --app-id ID --secret SECRET "
               "--message TEXT [--runs N]\n",
               stderr);
    return 2;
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
    std::string requests;
    Credentials credentials;
    NotificationTexts texts;
    int runs = 1;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return Usage();
        }
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--requests") {
            requests = value;
        } else if (option == "--app-id") {
            credentials.appId = QString::fromLocal8Bit(value);
        } else if (option == "--secret") {
            credentials.secret = QString::fromLocal8Bit(value);
        } else if (option == "--message") {
            texts.message = QString::fromLocal8Bit(value);
        } else if (option == "--runs") {
            runs = std::atoi(value);
        } else {
            return Usage();
        }
    }
    if (requests.empty() || runs < 1) {
        return Usage();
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
