// What "Send Push" costs, measured on the running program under a private X server:
//
// 1. Latency: from the click (a real button press and release through XTEST; timed from the
//    release, which completes the click) to the request's last byte at the capture server, against
//    the same curl command started directly by tellwisp-bench-direct-curl and, with --floor,
//    against the toolkit's floor (tellwisp-bench-minimal-send, its window placed beside the
//    program's). They take turns, so drift hits all alike.
// 2. Burst: presses every few milliseconds. Every request must arrive, no process of the
//    program may be left a zombie, and its open descriptors must come back to where they were.
//    After each press the program's event loop is pinged (see X11Client.h), which tells from
//    the outside how long the press kept it busy.
// 3. Handler: tellwisp-bench-send-handler times the press in process.
//
//   tellwisp-bench-send --program PATH --direct-curl PATH --handler-bench PATH --requests DIR
//                       --app-id ID --secret SECRET --message TEXT [--floor PATH]
//                       [--runs N] [--presses N] [--interval-ms MS] [--target RATIO]
//                       [--busy-limit-ms MS] [--server-pid PID]
//
// --program (and --floor) are copies with the credentials file beside them (ID and SECRET are
// the file's values); the capture server saves into DIR, and CURL_HOME sends curl there. Exits
// with 1 when a burst check fails; a speed target missed is only reported. With --server-pid
// (the capture server's), the CPU time the server took during each burst is shown beside that
// of the program and its curl processes.

#include "Processes.h"
#include "RequestWatch.h"
#include "Timing.h"
#include "X11Client.h"
#include "composer/DesignRectangles.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tellwisp::bench {

namespace {

constexpr int WindowTimeoutMs = 30 * 1000;
constexpr int RequestTimeoutMs = 30 * 1000;
constexpr int BurstTimeoutMs = 120 * 1000;
// How long the button stays down in a click, as in a person's click.
constexpr int ButtonDownMs = 60;
// How long after a click its ping follows.
constexpr double PingDelayMs = 1;
// The main window's design size and the Send Push button's place in it. The window scales both
// by its font's size; the button keeps its distance from the window's right edge.
constexpr DesignRect Window = design::FormMain;
constexpr DesignRect SendButton = design::BtnSendPush;
// Where the floor's window goes: below the program's, which the program centres on the
// 1024x768 screen, so that neither covers the other's button.
constexpr int FloorLeft = 0;
constexpr int FloorTop = 400;

struct Options
{
    std::string program;
    std::string floor;
    std::string directCurl;
    std::string handlerBench;
    std::string requests;
    std::string appId;
    std::string secret;
    std::string message;
    int runs = 15;
    int presses = 100;
    int intervalMs = 10;
    double target = 1.05;
    double busyLimitMs = 16;
    pid_t serverPid = -1;
};

// A window whose Send Push button the benchmark clicks.
struct Sender
{
    std::string name;
    pid_t pid = -1;
    xcb_window_t window = 0;
    int width = 0;
    int height = 0;
    int buttonX = 0; // the button's centre on the screen
    int buttonY = 0;
};

// The programs running now, ended on failure.
std::vector<pid_t> running;

void Stop(pid_t pid)
{
    kill(pid, SIGTERM);
    WaitFor(pid);
    running.erase(std::remove(running.begin(), running.end(), pid), running.end());
}

[[noreturn]] void Fail(const std::string& message)
{
    std::fprintf(stderr, "tellwisp-bench-send: %s\n", message.c_str());
    while (!running.empty()) {
        Stop(running.back());
    }
    std::exit(1);
}

void SleepMs(int ms)
{
    usleep(useconds_t(ms) * 1000);
}

// Runs a helper program to its end and returns what it printed.
std::string RunAndRead(const std::vector<std::string>& argv, bool searchPath = false)
{
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        Fail("no pipe");
    }
    const pid_t pid = Spawn(argv, {{output[1], 1}}, searchPath);
    close(output[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t size = read(output[0], buffer, sizeof buffer);
        if (size > 0) {
            text.append(buffer, size_t(size));
        } else if (size == 0 || errno != EINTR) {
            break;
        }
    }
    close(output[0]);
    const int status = pid > 0 ? WaitFor(pid) : -1;
    if (status != 0) {
        Fail(argv[0] + " failed");
    }
    return text;
}

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t size;
        while ((size = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            text.append(buffer, size);
        }
        std::fclose(file);
    }
    return text;
}

std::string RequestFile(const Options& options, int number)
{
    return options.requests + "/request-" + std::to_string(number) + ".bin";
}

// Waits until `count` requests are in the folder, reaping the curl processes that end.
bool WaitForRequests(RequestWatch& watch, int count, int timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (watch.Count() < count) {
        if (NowMs() > deadline) {
            return false;
        }
        ReapEndedChildren(running);
        SleepMs(20);
    }
    ReapEndedChildren(running);
    return true;
}

// Starts a program and waits for its main window.
Sender StartSender(const std::string& path, X11Client& x)
{
    Sender sender;
    sender.name = BaseName(path);
    const int nullDevice = open("/dev/null", O_RDWR | O_CLOEXEC);
    sender.pid = Spawn({path}, {{nullDevice, 1}, {nullDevice, 2}});
    close(nullDevice);
    if (sender.pid < 0) {
        Fail("cannot start " + path);
    }
    running.push_back(sender.pid);
    const double deadline = NowMs() + WindowTimeoutMs;
    while (sender.window == 0) {
        const X11Client::Event event = x.Next(100);
        if (event.kind == X11Client::Event::Mapped && x.WindowPid(event.window) == sender.pid) {
            int width = 0;
            int height = 0;
            x.WindowSize(event.window, width, height);
            if (width < Window.width || height < Window.height) {
                Fail(sender.name + " showed a " + std::to_string(width) + "x" +
                     std::to_string(height) + " window, not its main window");
            }
            sender.window = event.window;
            sender.width = width;
            sender.height = height;
        } else if (waitpid(sender.pid, nullptr, WNOHANG) == sender.pid) {
            running.pop_back();
            Fail(sender.name + " ended before its window appeared");
        } else if (NowMs() > deadline) {
            Fail(sender.name + "'s window did not appear");
        }
    }
    return sender;
}

// Finds where the window's Send Push button is on the screen.
void LocateButton(Sender& sender, X11Client& x)
{
    int left = 0;
    int top = 0;
    if (!x.WindowOrigin(sender.window, left, top)) {
        Fail("cannot find " + sender.name + "'s window on the screen");
    }
    const double scale = double(sender.height) / Window.height;
    const int rightMargin = Window.End() - SendButton.End();
    sender.buttonX = left + sender.width - int((rightMargin + SendButton.width / 2.0) * scale);
    sender.buttonY = top + int((SendButton.top + SendButton.height / 2.0) * scale);
}

// Gives the window the keyboard focus and types the message: "Send Push" is enabled only while
// there is one. With `select`, the message is then selected, which makes the program the owner
// of the PRIMARY selection, and so open to pings.
void TypeMessage(const Options& options, X11Client& x, const Sender& sender, bool select)
{
    RunAndRead({"xdotool", "windowfocus", "--sync", std::to_string(sender.window)}, true);
    RunAndRead({"xdotool", "type", "--delay", "20", "--", options.message}, true);
    if (!select) {
        return;
    }
    RunAndRead({"xdotool", "key", "ctrl+a"}, true);
    const double deadline = NowMs() + 5000;
    while (!x.SelectionOwned()) {
        if (NowMs() > deadline) {
            Fail("selecting the message did not make " + sender.name + " own the selection");
        }
        SleepMs(20);
    }
}

struct LatencyResult
{
    std::vector<std::vector<double>> click; // a list for each sender
    std::vector<double> direct;
    std::vector<bool> sameRequest; // each sender's request is the direct one, byte for byte
};

// Clicks Send Push and returns the milliseconds from the button's release, which completes
// the click, to the request's arrival; `request` is its text.
double ClickOnce(const Options& options, X11Client& x, RequestWatch& watch, const Sender& sender,
                 std::string& request)
{
    x.MovePointer(sender.buttonX, sender.buttonY);
    SleepMs(100); // the button's hover look is painted
    const int before = watch.Count();
    x.Press();
    SleepMs(ButtonDownMs);
    watch.Drain();
    x.Drain();
    const double start = NowMs();
    x.Release();
    const double arrived = watch.WaitForNext(RequestTimeoutMs);
    if (arrived < 0) {
        Fail("no request arrived after clicking Send Push in " + sender.name);
    }
    request = ReadFile(RequestFile(options, before + 1));
    SleepMs(150);
    ReapEndedChildren(running);
    return arrived - start;
}

LatencyResult MeasureLatency(const Options& options, X11Client& x, RequestWatch& watch,
                             const std::vector<Sender>& senders)
{
    LatencyResult result;
    result.click.resize(senders.size());
    result.sameRequest.resize(senders.size());
    const std::vector<std::string> direct{options.directCurl, "--requests",  options.requests,
                                          "--app-id",         options.appId, "--secret",
                                          options.secret,     "--message",   options.message};
    // Round 0 warms every path up and is not counted; it also checks that all send the same.
    for (int round = 0; round <= options.runs; ++round) {
        std::vector<std::string> requests(senders.size());
        for (std::size_t s = 0; s < senders.size(); ++s) {
            const double clickMs = ClickOnce(options, x, watch, senders[s], requests[s]);
            if (round > 0) {
                result.click[s].push_back(clickMs);
            }
        }
        const int before = watch.Count();
        const double directMs = std::atof(RunAndRead(direct).c_str());
        SleepMs(150);
        ReapEndedChildren(running);
        if (round > 0) {
            result.direct.push_back(directMs);
        } else {
            const std::string directRequest = ReadFile(RequestFile(options, before + 1));
            for (std::size_t s = 0; s < senders.size(); ++s) {
                result.sameRequest[s] = requests[s] == directRequest;
            }
        }
    }
    return result;
}

struct BurstResult
{
    int arrived = 0;
    double spanMs = 0;
    std::vector<double> pingIdle;
    std::vector<double> freeAfterPress; // from the click to the answer of the ping after it
    int answered = 0;
    int zombies = 0;
    int children = 0;
    int descriptorsBefore = 0;
    int descriptorsAfter = 0;
    ThreadTimes guiThread;   // during the burst
    double curlCpuMs = 0;    // the program's curl processes, reaped by it
    double serverCpuMs = -1; // the capture server, when known
};

// Pings the program `count` times, each ping answered before the next, `gapMs` apart.
std::vector<double> PingIdle(X11Client& x, int count, int gapMs)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const double sent = NowMs();
        x.Ping(uint32_t(1000000 + i));
        for (;;) {
            const X11Client::Event event = x.Next(1000);
            if (event.kind == X11Client::Event::None) {
                Fail("the program does not answer pings");
            }
            if (event.kind == X11Client::Event::Pong && event.serial == uint32_t(1000000 + i)) {
                times.push_back(event.atMs - sent);
                break;
            }
        }
        SleepMs(gapMs);
    }
    return times;
}

BurstResult MeasureBurst(const Options& options, X11Client& x, RequestWatch& watch,
                         const Sender& program)
{
    BurstResult result;
    x.MovePointer(program.buttonX, program.buttonY);
    SleepMs(100);
    x.Drain();
    result.pingIdle = PingIdle(x, 20, options.intervalMs);
    result.descriptorsBefore = CountOpenDescriptors(program.pid);
    const int before = watch.Count();
    const ThreadTimes guiBefore = SchedStat(program.pid, program.pid);
    const double curlBefore = CpuMs(program.pid, true);
    const double serverBefore = options.serverPid > 0 ? CpuMs(options.serverPid) : -1;

    std::vector<double> clicked(size_t(options.presses), 0);
    std::vector<double> answered(size_t(options.presses), -1);
    const auto waitUntil = [&](double due) {
        while (NowMs() < due) {
            const X11Client::Event event = x.Next(int(due - NowMs()) + 1);
            if (event.kind == X11Client::Event::Pong && event.serial < answered.size()) {
                answered[event.serial] = event.atMs;
            }
        }
    };
    const double start = NowMs();
    for (int i = 0; i < options.presses; ++i) {
        waitUntil(start + i * options.intervalMs);
        x.Click();
        clicked[size_t(i)] = NowMs();
        // Qt hands mouse events to the widgets after the batch of X events they came in, but
        // answers a ping within its batch: a ping sent with the click could overtake it.
        waitUntil(clicked[size_t(i)] + PingDelayMs);
        x.Ping(uint32_t(i));
    }
    result.spanMs = clicked.back() - start;
    const double deadline = NowMs() + 10000;
    while (std::count(answered.begin(), answered.end(), -1.0) > 0 && NowMs() < deadline) {
        waitUntil(NowMs() + 100);
    }
    for (size_t i = 0; i < clicked.size(); ++i) {
        if (answered[i] >= 0) {
            result.freeAfterPress.push_back(answered[i] - clicked[i]);
        }
    }
    result.answered = int(result.freeAfterPress.size());

    WaitForRequests(watch, before + options.presses, BurstTimeoutMs);
    result.arrived = watch.Count() - before;
    // The last curl processes end: behind the window, on a busy machine, that may take a while.
    // One still there after 10 s is one too many.
    for (int waited = 0; waited < 10000 && !ChildrenOf(program.pid).empty(); waited += 50) {
        ReapEndedChildren(running);
        SleepMs(50);
    }
    ReapEndedChildren(running);
    const ThreadTimes guiAfter = SchedStat(program.pid, program.pid);
    result.guiThread = {guiAfter.runMs - guiBefore.runMs, guiAfter.waitMs - guiBefore.waitMs};
    result.curlCpuMs = CpuMs(program.pid, true) - curlBefore;
    if (serverBefore >= 0) {
        result.serverCpuMs = CpuMs(options.serverPid) - serverBefore;
    }
    for (const ProcessState& child : ChildrenOf(program.pid)) {
        ++result.children;
        result.zombies += child.state == 'Z';
    }
    result.descriptorsAfter = CountOpenDescriptors(program.pid);
    return result;
}

struct HandlerResult
{
    double medianMs = 0;
    double maxMs = 0;
    int presses = 0;
    int arrived = 0;
    double cpuMedianMs = 0;
    double cpuMaxMs = 0;
    double waitMedianMs = 0;
    double waitMaxMs = 0;
    double asleepMedianMs = 0;
    double asleepMaxMs = 0;
    double curlCpuMs = 0;
    double serverCpuMs = -1;
};

HandlerResult MeasureHandler(const Options& options, RequestWatch& watch)
{
    HandlerResult result;
    const int before = watch.Count();
    const double serverBefore = options.serverPid > 0 ? CpuMs(options.serverPid) : -1;
    const std::string output =
        RunAndRead({options.handlerBench, "--ini-folder", Folder(options.program), "--message",
                    options.message, "--presses", std::to_string(options.presses), "--interval-ms",
                    std::to_string(options.intervalMs)});
    if (std::sscanf(output.c_str(), "handler_ms median=%lf max=%lf presses=%d", &result.medianMs,
                    &result.maxMs, &result.presses) != 3) {
        Fail("unexpected output from " + options.handlerBench + ": " + output);
    }
    const std::size_t second = output.find('\n') + 1;
    if (std::sscanf(output.c_str() + second,
                    "cpu_ms median=%lf max=%lf wait_ms median=%lf max=%lf asleep_ms median=%lf "
                    "max=%lf curl_cpu_ms=%lf",
                    &result.cpuMedianMs, &result.cpuMaxMs, &result.waitMedianMs, &result.waitMaxMs,
                    &result.asleepMedianMs, &result.asleepMaxMs, &result.curlCpuMs) != 7) {
        Fail("unexpected output from " + options.handlerBench + ": " + output);
    }
    WaitForRequests(watch, before + options.presses, BurstTimeoutMs);
    result.arrived = watch.Count() - before;
    if (serverBefore >= 0) {
        result.serverCpuMs = CpuMs(options.serverPid) - serverBefore;
    }
    return result;
}

const char* Verdict(bool met)
{
    return met ? "met" : "NOT met";
}

// Reads the options into `options`; shows the usage and exits when they are wrong.
void ReadOptions(const QCoreApplication& application, Options& options)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times Send Push against curl started directly, and checks a burst."));
    parser.addHelpOption();
    const auto option = [&parser](const char* name, const char* description, const char* valueName,
                                  const QString& byDefault = QString()) {
        QCommandLineOption added(QLatin1String(name), QLatin1String(description),
                                 QLatin1String(valueName), byDefault);
        parser.addOption(added);
        return added;
    };
    const QCommandLineOption program =
        option("program", "The program, with its credentials file beside it.", "PATH");
    const QCommandLineOption floor =
        option("floor", "The minimal window that starts the same curl command.", "PATH");
    const QCommandLineOption directCurl =
        option("direct-curl", "tellwisp-bench-direct-curl.", "PATH");
    const QCommandLineOption handlerBench =
        option("handler-bench", "tellwisp-bench-send-handler.", "PATH");
    const QCommandLineOption requests =
        option("requests", "The folder the capture server saves into.", "DIR");
    const QCommandLineOption appId = option("app-id", "The credentials file's AppID.", "ID");
    const QCommandLineOption secret = option("secret", "The credentials file's Secret.", "SECRET");
    const QCommandLineOption message = option("message", "The notification text.", "TEXT");
    const QCommandLineOption runs =
        option("runs", "Samples of the latency.", "N", QString::number(options.runs));
    const QCommandLineOption presses =
        option("presses", "Presses in the burst.", "N", QString::number(options.presses));
    const QCommandLineOption interval =
        option("interval-ms", "Time between presses.", "MS", QString::number(options.intervalMs));
    const QCommandLineOption target = option("target", "Greatest latency ratio that meets it.",
                                             "RATIO", QString::number(options.target));
    const QCommandLineOption busyLimit =
        option("busy-limit-ms", "Longest busy time a press may take.", "MS",
               QString::number(options.busyLimitMs));
    const QCommandLineOption serverPid =
        option("server-pid", "The capture server, whose CPU time is shown.", "PID");
    parser.process(application);

    const auto text = [&parser](const QCommandLineOption& which) {
        return parser.value(which).toLocal8Bit().toStdString();
    };
    options.program = text(program);
    options.floor = text(floor);
    options.directCurl = text(directCurl);
    options.handlerBench = text(handlerBench);
    options.requests = text(requests);
    options.appId = text(appId);
    options.secret = text(secret);
    options.message = text(message);
    options.runs = parser.value(runs).toInt();
    options.presses = parser.value(presses).toInt();
    options.intervalMs = parser.value(interval).toInt();
    options.target = parser.value(target).toDouble();
    options.busyLimitMs = parser.value(busyLimit).toDouble();
    if (parser.isSet(serverPid)) {
        options.serverPid = pid_t(parser.value(serverPid).toInt());
    }
    if (options.program.empty() || options.directCurl.empty() || options.handlerBench.empty() ||
        options.requests.empty() || options.message.empty() || options.runs < 1 ||
        options.presses < 1 || options.intervalMs < 1) {
        parser.showHelp(2);
    }
}

void PrintTimes(const char* what, const std::vector<double>& times)
{
    std::printf("  %-36s %8.2f ms  (min %.2f, max %.2f)\n", what, Median(times),
                *std::min_element(times.begin(), times.end()), Max(times));
}

int Run(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    ReadOptions(application, options);
    BecomeSubreaper();
    X11Client x;
    RequestWatch watch(options.requests);
    if (!x.Ok() || !watch.Ok()) {
        return 1;
    }

    std::vector<Sender> senders{StartSender(options.program, x)};
    if (!options.floor.empty()) {
        senders.push_back(StartSender(options.floor, x));
        x.MoveWindow(senders.back().window, FloorLeft, FloorTop);
    }
    SleepMs(300);
    // The program is typed into last, so that it owns the selection.
    for (std::size_t s = senders.size(); s-- > 0;) {
        LocateButton(senders[s], x);
        TypeMessage(options, x, senders[s], s == 0);
    }

    const LatencyResult latency = MeasureLatency(options, x, watch, senders);
    const double direct = Median(latency.direct);
    std::printf("Send latency, click to the request's last byte at the server "
                "(median of %d, taking turns):\n",
                options.runs);
    PrintTimes("TellwispSender, Send Push clicked", latency.click[0]);
    if (senders.size() > 1) {
        PrintTimes("minimal window's button clicked", latency.click[1]);
    }
    PrintTimes("the same curl command, direct", latency.direct);
    const double ratio = Median(latency.click[0]) / direct;
    std::printf("  TellwispSender / direct             %8.3f     (target <= %.2f: %s)\n", ratio,
                options.target, Verdict(ratio <= options.target));
    if (senders.size() > 1) {
        std::printf("  minimal window / direct             %8.3f     (the toolkit's floor)\n",
                    Median(latency.click[1]) / direct);
    }
    for (std::size_t s = 0; s < senders.size(); ++s) {
        std::printf("  %s's request is the direct one byte for byte: %s\n", senders[s].name.c_str(),
                    latency.sameRequest[s] ? "yes" : "NO");
    }
    while (senders.size() > 1) {
        Stop(senders.back().pid);
        senders.pop_back();
    }

    const Sender& program = senders.front();
    const BurstResult burst = MeasureBurst(options, x, watch, program);
    const bool burstOk = burst.arrived == options.presses && burst.zombies == 0 &&
                         burst.children == 0 && burst.descriptorsAfter == burst.descriptorsBefore;
    std::printf("Burst: %d presses %d ms apart on the running program (%.0f ms in all):\n",
                options.presses, options.intervalMs, burst.spanMs);
    std::printf("  requests arrived                    %d of %d\n", burst.arrived, options.presses);
    std::printf("  ping answered when idle             median %.2f ms, max %.2f ms\n",
                Median(burst.pingIdle), Max(burst.pingIdle));
    std::printf("  event loop free again after a press median %.2f ms, max %.2f ms\n"
                "    (click to the answer of a ping sent %.0f ms after it; %d of %d answered)\n",
                Median(burst.freeAfterPress), Max(burst.freeAfterPress), PingDelayMs,
                burst.answered, options.presses);
    std::printf("  processes of the program left       %d (zombies %d)\n", burst.children,
                burst.zombies);
    std::printf("  open descriptors                    %d before, %d after\n",
                burst.descriptorsBefore, burst.descriptorsAfter);
    std::printf(
        "  GUI thread over the burst           %.0f ms on a core, %.0f ms waiting for one\n",
        burst.guiThread.runMs, burst.guiThread.waitMs);
    std::printf("  CPU of the curl processes           %.0f ms in all\n", burst.curlCpuMs);
    if (burst.serverCpuMs >= 0) {
        std::printf("  CPU of the capture server           %.0f ms in all\n", burst.serverCpuMs);
    }
    Stop(program.pid);

    const HandlerResult handler = MeasureHandler(options, watch);
    const bool handlerOk = handler.maxMs <= options.busyLimitMs;
    std::printf("Send Push handler in process, %d presses %d ms apart:\n", handler.presses,
                options.intervalMs);
    std::printf("  event loop busy per press           median %.3f ms, max %.3f ms "
                "(target <= %.0f ms: %s)\n",
                handler.medianMs, handler.maxMs, options.busyLimitMs, Verdict(handlerOk));
    std::printf("  GUI thread's CPU per press          median %.3f ms, max %.3f ms\n",
                handler.cpuMedianMs, handler.cpuMaxMs);
    std::printf("  waiting for a core per press        median %.3f ms, max %.3f ms\n",
                handler.waitMedianMs, handler.waitMaxMs);
    std::printf("  not runnable per press (spawning)   median %.3f ms, max %.3f ms\n",
                handler.asleepMedianMs, handler.asleepMaxMs);
    std::printf("  CPU of the curl processes           %.0f ms in all\n", handler.curlCpuMs);
    if (handler.serverCpuMs >= 0) {
        std::printf("  CPU of the capture server           %.0f ms in all\n", handler.serverCpuMs);
    }
    std::printf("  requests arrived                    %d of %d\n", handler.arrived,
                options.presses);
    const bool checksOk = burstOk && handler.arrived == options.presses;
    std::printf("Burst checks (every request, no zombie, descriptors back): %s\n",
                checksOk ? "passed" : "FAILED");
    return checksOk ? 0 : 1;
}

} // namespace

} // namespace tellwisp::bench

int main(int argc, char** argv)
{
    return tellwisp::bench::Run(argc, argv);
}
