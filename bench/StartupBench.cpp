// How long each program takes from its start to its window being drawn on the X server (the
// first drawing into its main window: start-up ends when the user sees the window, whether a
// program measures its text before mapping the window or only when it paints), and how much
// memory it has used (peak resident set, VmHWM, once the window has had time to settle). The
// time to the window's mapping is shown beside it. Beside them, two figures that hold still on a
// busy machine: the CPU time the program's threads have used by then, and its proportional set size
// (Pss, its own pages and its share of those it shares). The programs take turns (A B C A B C ...),
// so drift hits all alike; a first round warms the caches and is not counted.
//
//   tellwisp-bench-startup [--runs N] [--settle-ms MS] [--target RATIO] PROGRAM...
//   tellwisp-bench-startup --any-window --differences [--target-ms MS] [--target-mib MIB]
//                          FLOOR PROGRAM...
//   tellwisp-bench-startup --callgrind FOLDER [--runs N] [--target RATIO] PROGRAM FLOOR
//
// Run under a private X server without a window manager. Each program's first window must be
// its main window, at least the design's size as it grows with the desktop's font (a message box
// instead means it is not set up), unless --any-window takes whatever it shows first (its question
// about the credentials file). Prints each program's medians, then the first program's time and
// memory as ratios to the second's; with --differences, each later program's time and peak
// memory less the first's instead, against targets in milliseconds and MiB.
//
// With --callgrind, each start runs under valgrind's callgrind (its files go to FOLDER) and is
// counted in instructions, from execve to the first drawing into its window: a count that
// repeats within a few tenths of a percent however busy the machine is. The first program's
// count over the second's must meet the target, else the exit status is 1 (CI's gate).

#include "Processes.h"
#include "Timing.h"
#include "X11Client.h"
#include "composer/DesignRectangles.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace tellwisp::bench {

namespace {

constexpr int WindowTimeoutMs = 30 * 1000;
// Under valgrind a start takes some fifty times as long, more on a busy machine.
constexpr int CallgrindWindowTimeoutMs = 300 * 1000;

struct Sample
{
    double mapMs = 0;
    double paintMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    double pssMiB = 0;
};

// The time on a core of every thread the process has, to the microsecond (/proc/<pid>/stat
// counts in ticks of 10 ms, as long as a whole start-up).
double ThreadsCpuMs(pid_t pid)
{
    double total = 0;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* tasks = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] != '.') {
                total += SchedStat(pid, pid_t(std::atoi(entry->d_name))).runMs;
            }
        }
        closedir(tasks);
    }
    return total;
}

// The "Pss:" line of /proc/<pid>/smaps_rollup in MiB, or -1.
double PssMiB(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Pss:", 0) == 0) {
            return std::atof(line.c_str() + 4) / 1024;
        }
    }
    return -1;
}

[[noreturn]] void Abandon(pid_t pid, const std::string& message)
{
    std::fprintf(stderr, "tellwisp-bench-startup: %s\n", message.c_str());
    kill(pid, SIGKILL);
    WaitFor(pid);
    std::exit(1);
}

// Starts the program (under `wrapper`, when given, which then ends with the program's path),
// waits for its window and reads its peak memory once it has settled.
Sample RunOnce(const std::string& program, X11Client& x, int settleMs, bool anyWindow,
               const std::vector<std::string>& wrapper = {})
{
    std::vector<std::string> command = wrapper;
    command.push_back(program);
    const int nullDevice = open("/dev/null", O_RDWR | O_CLOEXEC);
    x.Drain();
    const double start = NowMs();
    const pid_t pid = Spawn(command, {{nullDevice, 1}, {nullDevice, 2}}, !wrapper.empty());
    close(nullDevice);
    if (pid < 0) {
        std::exit(1);
    }
    Sample sample;
    const double deadline = start + (wrapper.empty() ? WindowTimeoutMs : CallgrindWindowTimeoutMs);
    xcb_window_t window = 0;
    while (sample.paintMs == 0) {
        const X11Client::Event event = x.Next(100);
        if (event.kind == X11Client::Event::Painted && window != 0 && event.window == window) {
            sample.paintMs = event.atMs - start;
        } else if (event.kind == X11Client::Event::Mapped && window == 0 &&
                   x.WindowPid(event.window) == pid) {
            window = event.window;
            sample.mapMs = event.atMs - start;
            int width = 0;
            int height = 0;
            x.WindowSize(event.window, width, height);
            if (!anyWindow &&
                (width < design::FormMain.width || height < design::FormMain.height)) {
                Abandon(pid, program + " showed a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " window, not its main window");
            }
        } else if (NowMs() > deadline || waitpid(pid, nullptr, WNOHANG) == pid) {
            Abandon(pid, program + (window == 0 ? " showed no window" : " drew nothing"));
        }
    }
    usleep(useconds_t(settleMs) * 1000);
    sample.cpuMs = ThreadsCpuMs(pid);
    sample.peakMiB = double(StatusKiB(pid, "VmHWM")) / 1024;
    sample.pssMiB = PssMiB(pid);
    kill(pid, SIGTERM);
    WaitFor(pid);
    return sample;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The instructions a callgrind file counts ("summary:" or "totals:", the first event), or -1.
double CallgrindInstructions(const std::string& file)
{
    std::ifstream in(file);
    std::string line;
    double total = -1;
    while (std::getline(in, line)) {
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0) {
            total = std::atof(line.c_str() + line.find(':') + 1);
        }
    }
    return total;
}

// Counts each program's start in instructions under callgrind, taking turns; the first
// program's median over the second's must meet the target.
int CountInstructions(const std::vector<std::string>& programs, const std::string& folder, int runs,
                      double target, X11Client& x)
{
    std::vector<std::vector<double>> counts(programs.size());
    for (int round = 0; round < runs; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const std::string out =
                folder + "/" + BaseName(programs[p]) + "." + std::to_string(round) + ".out";
            // The time to the drawing does not count here, only the work done by then; the
            // settling lets the first paint's last requests go out before the end.
            RunOnce(programs[p], x, 200, false,
                    {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out});
            const double instructions = CallgrindInstructions(out);
            if (instructions <= 0) {
                std::fprintf(stderr, "tellwisp-bench-startup: no count in %s\n", out.c_str());
                return 1;
            }
            counts[p].push_back(instructions);
        }
    }
    std::printf("Start to window drawn, in instructions (callgrind, median of %d, taking "
                "turns):\n",
                runs);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("  %-40s %8.2f M  (min %.2f, max %.2f)\n", BaseName(programs[p]).c_str(),
                    Median(counts[p]) / 1e6,
                    *std::min_element(counts[p].begin(), counts[p].end()) / 1e6,
                    Max(counts[p]) / 1e6);
    }
    const double ratio = Median(counts[0]) / Median(counts[1]);
    const bool met = ratio <= target;
    std::printf("  %s / %s: instructions %.4f (target <= %.2f: %s)\n",
                BaseName(programs[0]).c_str(), BaseName(programs[1]).c_str(), ratio, target,
                met ? "met" : "NOT met");
    return met ? 0 : 1;
}

// The folder and the file name: programs compared by difference are copies of one program in
// folders named after what differs.
std::string FolderAndName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t before =
        slash == std::string::npos || slash == 0 ? std::string::npos : path.rfind('/', slash - 1);
    return before == std::string::npos ? path : path.substr(before + 1);
}

int Run(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Times each PROGRAM from its start to its window being drawn, taking turns; the first "
        "is compared with the second."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Samples of each program."),
                                        QStringLiteral("N"), QStringLiteral("15"));
    const QCommandLineOption settleOption(
        QStringLiteral("settle-ms"),
        QStringLiteral("Time the window has to paint before its memory is read."),
        QStringLiteral("MS"), QStringLiteral("500"));
    const QCommandLineOption targetOption(QStringLiteral("target"),
                                          QStringLiteral("Greatest ratio that meets the target."),
                                          QStringLiteral("RATIO"), QStringLiteral("1.03"));
    const QCommandLineOption anyWindowOption(
        QStringLiteral("any-window"),
        QStringLiteral("Take the first window of any size, such as a message box."));
    const QCommandLineOption differencesOption(
        QStringLiteral("differences"),
        QStringLiteral("Compare each later program with the first by difference, not ratio."));
    const QCommandLineOption targetMsOption(
        QStringLiteral("target-ms"),
        QStringLiteral("Greatest time difference that meets the target."), QStringLiteral("MS"),
        QStringLiteral("100"));
    const QCommandLineOption targetMibOption(
        QStringLiteral("target-mib"),
        QStringLiteral("Greatest peak memory difference that meets the target."),
        QStringLiteral("MIB"), QStringLiteral("5"));
    const QCommandLineOption callgrindOption(
        QStringLiteral("callgrind"),
        QStringLiteral("Count instructions under callgrind, its files in FOLDER; fail above "
                       "the target."),
        QStringLiteral("FOLDER"));
    parser.addOptions({runsOption, settleOption, targetOption, anyWindowOption, differencesOption,
                       targetMsOption, targetMibOption, callgrindOption});
    parser.addPositionalArgument(QStringLiteral("PROGRAM"), QStringLiteral("Programs to start."),
                                 QStringLiteral("PROGRAM..."));
    parser.process(application);
    const int runs = parser.value(runsOption).toInt();
    const int settleMs = parser.value(settleOption).toInt();
    const double target = parser.value(targetOption).toDouble();
    const bool anyWindow = parser.isSet(anyWindowOption);
    const bool differences = parser.isSet(differencesOption);
    const double targetMs = parser.value(targetMsOption).toDouble();
    const double targetMib = parser.value(targetMibOption).toDouble();
    std::vector<std::string> programs;
    for (const QString& program : parser.positionalArguments()) {
        programs.push_back(program.toLocal8Bit().toStdString());
    }
    if (programs.empty() || runs < 1) {
        parser.showHelp(2);
    }
    X11Client x;
    if (!x.Ok()) {
        return 1;
    }
    if (parser.isSet(callgrindOption)) {
        if (programs.size() != 2) {
            parser.showHelp(2);
        }
        return CountInstructions(programs, parser.value(callgrindOption).toStdString(), runs,
                                 target, x);
    }

    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<double>> maps(programs.size());
    std::vector<std::vector<double>> cpus(programs.size());
    std::vector<std::vector<double>> peaks(programs.size());
    std::vector<std::vector<double>> psses(programs.size());
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            const Sample sample = RunOnce(programs[p], x, settleMs, anyWindow);
            if (round > 0) {
                times[p].push_back(sample.paintMs);
                maps[p].push_back(sample.mapMs);
                cpus[p].push_back(sample.cpuMs);
                peaks[p].push_back(sample.peakMiB);
                psses[p].push_back(sample.pssMiB);
            }
        }
    }

    std::printf("Start to window drawn (and to window mapped), CPU time of its threads, peak "
                "resident memory and Pss (median of %d, taking turns):\n",
                runs);
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf(
            "  %-40s %8.1f ms  (min %.1f, max %.1f; mapped %.1f)  CPU %6.1f ms  %6.1f MiB"
            "  Pss %6.1f MiB\n",
            differences ? FolderAndName(programs[p]).c_str() : BaseName(programs[p]).c_str(),
            Median(times[p]), *std::min_element(times[p].begin(), times[p].end()), Max(times[p]),
            Median(maps[p]), Median(cpus[p]), Median(peaks[p]), Median(psses[p]));
    }
    for (std::size_t p = 1; differences && p < programs.size(); ++p) {
        const double time = Median(times[p]) - Median(times[0]);
        const double memory = Median(peaks[p]) - Median(peaks[0]);
        std::printf("  %s less %s: time %+.1f ms, peak memory %+.2f MiB (target <= %.0f ms: %s, "
                    "<= %.1f MiB: %s); CPU %+.1f ms, Pss %+.2f MiB\n",
                    FolderAndName(programs[p]).c_str(), FolderAndName(programs[0]).c_str(), time,
                    memory, targetMs, time <= targetMs ? "met" : "NOT met", targetMib,
                    memory <= targetMib ? "met" : "NOT met", Median(cpus[p]) - Median(cpus[0]),
                    Median(psses[p]) - Median(psses[0]));
    }
    if (!differences && programs.size() >= 2) {
        const double time = Median(times[0]) / Median(times[1]);
        const double memory = Median(peaks[0]) / Median(peaks[1]);
        std::printf("  %s / %s: time %.3f, memory %.3f (target <= %.2f: time %s, memory %s); "
                    "mapped %.3f, CPU %.3f, Pss %.3f\n",
                    BaseName(programs[0]).c_str(), BaseName(programs[1]).c_str(), time, memory,
                    target, time <= target ? "met" : "NOT met",
                    memory <= target ? "met" : "NOT met", Median(maps[0]) / Median(maps[1]),
                    Median(cpus[0]) / Median(cpus[1]), Median(psses[0]) / Median(psses[1]));
    }
    return 0;
}

} // namespace

} // namespace tellwisp::bench

int main(int argc, char** argv)
{
    return tellwisp::bench::Run(argc, argv);
}
