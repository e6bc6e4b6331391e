// CPU shares on one core: the window against the program's work in the background.
//
// Pins itself to one core, starts a CPU-bound stand-in for curl (/bin/sh in a busy loop; curl's
// TLS work is as busy, only shorter) and then keeps that core busy itself for a while, as a
// window does under load. The CPU time each got is the share the kernel gives the window and
// the background work when both want the one core. The child is started three ways:
//
//   - as the program starts curl: LaunchDetached at ProgramPriority::Background;
//   - as the program starts what the user asked for (the text editor): ProgramPriority::Ours;
//   - for comparison, the way before: a session of its own at the same lowered nice value. With
//     automatic task groups on, a new session is a new group, and groups share first.
//
//   tellwisp-bench-cpu-share [--ms MILLISECONDS]     each measurement's length, 3000 by default

#include "Processes.h"
#include "platform/ProcessLauncher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tellwisp::bench {
namespace {

double Now(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

std::string ReadLine(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine().trimmed().toStdString();
}

// The busy child's script: reports its pid into $1, then spins.
const QString BusyScript =
    QStringLiteral("echo $$ > \"$1.part\" && mv \"$1.part\" \"$1\"; while :; do :; done");

// Waits up to 10 s for the child to report its pid; 0 when it does not.
pid_t WaitForPid(const std::string& pidFile)
{
    for (int i = 0; i < 1000; ++i) {
        const std::string pid = ReadLine(pidFile);
        if (!pid.empty())
            return pid_t(std::stol(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// The old way, for comparison: a session of its own, then the nice value.
pid_t StartInOwnSession(const std::string& pidFile, int niceness)
{
    const std::string script = BusyScript.toStdString();
    std::vector<char*> argv = {const_cast<char*>("/bin/sh"),       const_cast<char*>("-c"),
                               const_cast<char*>(script.c_str()),  const_cast<char*>("sh"),
                               const_cast<char*>(pidFile.c_str()), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, "/bin/sh", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return -1;
    setpriority(PRIO_PROCESS, id_t(pid), niceness);
    return pid;
}

struct Share
{
    double windowMs = 0;
    double childMs = 0;
    std::string childGroup;
    int childNice = 0;
};

// Keeps this thread busy for `ms` of wall time beside the child; both on our one core.
bool Measure(pid_t child, double ms, Share& share)
{
    share.childGroup = ReadLine("/proc/" + std::to_string(child) + "/autogroup");
    errno = 0;
    share.childNice = getpriority(PRIO_PROCESS, id_t(child));
    // Time on a core from the scheduler's own count, in nanoseconds.
    const double childBefore = SchedStat(child, child).runMs;
    const double ownBefore = Now(CLOCK_THREAD_CPUTIME_ID);
    const double end = Now(CLOCK_MONOTONIC) + ms;
    volatile unsigned spin = 0;
    while (Now(CLOCK_MONOTONIC) < end) {
        for (int i = 0; i < 10000; ++i)
            spin = spin + 1;
    }
    share.windowMs = Now(CLOCK_THREAD_CPUTIME_ID) - ownBefore;
    share.childMs = SchedStat(child, child).runMs - childBefore;
    return share.childMs >= 0;
}

void Print(const char* how, const Share& share)
{
    const double ratio = share.childMs > 0 ? share.windowMs / share.childMs : 0;
    std::printf("  %-44s nice %2d, %-22s window %5.0f ms, child %5.0f ms: %5.1f : 1\n", how,
                share.childNice,
                share.childGroup.empty() ? "(no task group)" : share.childGroup.c_str(),
                share.windowMs, share.childMs, ratio);
}

} // namespace
} // namespace tellwisp::bench

int main(int argc, char** argv)
{
    using namespace tellwisp;
    using namespace tellwisp::bench;
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The CPU shares on one core of a busy window and of work it starts in the background."));
    parser.addHelpOption();
    const QCommandLineOption msOption(QStringLiteral("ms"),
                                      QStringLiteral("Length of each measurement."),
                                      QStringLiteral("MILLISECONDS"), QStringLiteral("3000"));
    parser.addOption(msOption);
    parser.process(application);
    const double ms = parser.value(msOption).toDouble();
    if (ms <= 0) {
        parser.showHelp(2);
    }

    // One core: the first we may run on. Threads and children made from here on inherit it.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof(allowed), &allowed);
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &allowed))
        ++core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    if (sched_setaffinity(0, sizeof(one), &one) != 0) {
        std::perror("sched_setaffinity");
        return 1;
    }
    const std::string autogroups = ReadLine("/proc/sys/kernel/sched_autogroup_enabled");
    errno = 0;
    const int ourNice = getpriority(PRIO_PROCESS, 0);
    std::printf("CPU shares on one core (core %d, %.0f ms each): automatic task groups %s; the "
                "window at nice %d in %s\n",
                core, ms,
                autogroups == "1"   ? "on"
                : autogroups == "0" ? "off"
                                    : "not in this kernel",
                ourNice, ReadLine("/proc/self/autogroup").c_str());

    QTemporaryDir folder;
    bool ok = folder.isValid();
    int run = 0;
    const auto measure = [&](const char* how, auto start) {
        const std::string pidFile =
            folder.filePath(QStringLiteral("pid-%1").arg(++run)).toStdString();
        if (!start(pidFile)) {
            std::printf("  %-44s could not be started\n", how);
            ok = false;
            return;
        }
        const pid_t child = WaitForPid(pidFile);
        Share share;
        if (child <= 0 || !Measure(child, ms, share)) {
            std::printf("  %-44s could not be measured\n", how);
            ok = false;
        } else {
            Print(how, share);
        }
        if (child > 0)
            kill(child, SIGKILL);
    };
    const auto launch = [](ProgramPriority priority) {
        return [priority](const std::string& pidFile) {
            return LaunchDetached(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), BusyScript, QStringLiteral("sh"),
                                   QString::fromStdString(pidFile)},
                                  {}, priority);
        };
    };
    measure("background, as curl is started", launch(ProgramPriority::Background));
    measure("our priority, as the text editor is started", launch(ProgramPriority::Ours));
    pid_t ownSession = -1;
    measure("before: own session at nice +10", [&](const std::string& pidFile) {
        ownSession = StartInOwnSession(pidFile, std::min(ourNice + 10, 19));
        return ownSession > 0;
    });
    if (ownSession > 0)
        WaitFor(ownSession);
    // The launcher's threads reap their children.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return ok ? 0 : 1;
}
