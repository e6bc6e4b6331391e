#include "platform/ProcessLauncher.h"

#include <QFile>

#include <algorithm>
#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// How it works: we fork a short-lived middle process and wait for it. The middle process starts
// a new session, forks a writer for each input (which feeds the data into a pipe) and the
// program (which reads those pipes as its standard input and its descriptor 3), and exits at
// once. Writers and program are then children of init, which reaps them, so we neither block on
// the data nor leave zombies behind.
//
// We are a multi-threaded GUI program: between fork and exec only async-signal-safe calls are
// made, on data prepared before the fork. All signals stay blocked from just before the fork
// until the children have dropped our signal handlers, so none of our handlers runs in them.

namespace tellwisp {

namespace {

// One input of the program: the data and the pipe it travels through.
struct InputPipe
{
    const char* data = nullptr;
    size_t size = 0;
    int readEnd = -1;
    int writeEnd = -1;
};

// Everything the children need, prepared before the fork.
struct LaunchPlan
{
    const char* path = nullptr;
    char* const* argv = nullptr;
    InputPipe standardInput;
    InputPipe extraInput; // descriptor 3; readEnd stays -1 when there is none
    int fdLimit = 0;
};

// The descriptor at which the program finds its extra input.
constexpr int ExtraInputDescriptor = 3;

bool OpenPipe(InputPipe& pipe, const QByteArray& data)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    pipe.data = data.constData();
    pipe.size = size_t(data.size());
    pipe.readEnd = ends[0];
    pipe.writeEnd = ends[1];
    return true;
}

void ClosePipe(InputPipe& pipe)
{
    if (pipe.readEnd >= 0)
        close(pipe.readEnd);
    if (pipe.writeEnd >= 0)
        close(pipe.writeEnd);
    pipe.readEnd = pipe.writeEnd = -1;
}

// The bound for closing descriptors one by one when close_range is missing.
int DescriptorLimit()
{
    constexpr rlim_t kCap = 1 << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return int(kCap);
    return int(std::clamp<rlim_t>(limit.rlim_cur, 1024, kCap));
}

// Closes every descriptor from `first` up. Async-signal-safe.
void CloseFrom(int first, int limit)
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, unsigned(first), ~0U, 0U) == 0)
        return;
#endif
    for (int fd = first; fd < limit; ++fd)
        close(fd);
}

// Drops the handlers inherited from us, gives SIGPIPE the wanted disposition and unblocks all
// signals. Async-signal-safe.
void ResetSignals(void (*sigpipe)(int))
{
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current = {};
        if (sigaction(sig, nullptr, &current) != 0)
            continue;
        const bool ownHandler = (current.sa_flags & SA_SIGINFO) != 0 ||
                                (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN);
        if (ownHandler || sig == SIGPIPE) {
            struct sigaction reset = {};
            reset.sa_handler = sig == SIGPIPE ? sigpipe : SIG_DFL;
            sigemptyset(&reset.sa_mask);
            sigaction(sig, &reset, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Writes all the data into the pipe and ends; a reader that goes away only ends it early.
[[noreturn]] void RunWriter(const InputPipe& pipe, int fdLimit)
{
    // Keep nothing but the write end (as descriptor 0): holding the read end would turn a
    // vanished reader into a writer blocked for ever instead of EPIPE.
    if (dup2(pipe.writeEnd, 0) < 0)
        _exit(1);
    CloseFrom(1, fdLimit);
    ResetSignals(SIG_IGN);
    const char* next = pipe.data;
    size_t left = pipe.size;
    while (left > 0) {
        const ssize_t written = write(0, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            _exit(1);
        }
        next += written;
        left -= size_t(written);
    }
    _exit(0);
}

// Becomes the program: the pipes on standard input and descriptor 3, the null device on output
// and error.
[[noreturn]] void RunProgram(const LaunchPlan& plan)
{
    // Move the sources above 3 first: if our own 0..3 were closed, a pipe may sit there.
    constexpr int above = ExtraInputDescriptor + 1;
    const bool hasExtra = plan.extraInput.readEnd >= 0;
    const int input = fcntl(plan.standardInput.readEnd, F_DUPFD, above);
    const int extra = hasExtra ? fcntl(plan.extraInput.readEnd, F_DUPFD, above) : -1;
    const int opened = open("/dev/null", O_RDWR);
    const int nullDevice = opened < 0 ? -1 : fcntl(opened, F_DUPFD, above);
    if (input < 0 || nullDevice < 0 || (hasExtra && extra < 0))
        _exit(127);
    if (dup2(input, 0) < 0 || dup2(nullDevice, 1) < 0 || dup2(nullDevice, 2) < 0)
        _exit(127);
    if (hasExtra && dup2(extra, ExtraInputDescriptor) < 0)
        _exit(127);
    CloseFrom(hasExtra ? above : ExtraInputDescriptor, plan.fdLimit);
    ResetSignals(SIG_DFL);
    execv(plan.path, plan.argv);
    _exit(127);
}

// The middle process: tells the caller by its exit status whether the program was forked.
[[noreturn]] void RunMiddle(const LaunchPlan& plan)
{
    // A new session: our terminal's hang-up and our process group's signals do not reach it.
    setsid();
    // The writers first, so that a program never starts without its input.
    for (const InputPipe* pipe : {&plan.standardInput, &plan.extraInput}) {
        if (pipe->size == 0)
            continue;
        const pid_t writer = fork();
        if (writer < 0)
            _exit(1);
        if (writer == 0)
            RunWriter(*pipe, plan.fdLimit);
    }
    const pid_t program = fork();
    if (program < 0)
        _exit(1);
    if (program == 0)
        RunProgram(plan);
    _exit(0);
}

} // namespace

bool LaunchDetached(const QString& executablePath, const QStringList& arguments,
                    const ProgramInput& input)
{
    // A NUL cannot travel in an argument; refuse rather than cut the argument short.
    const QChar nul(u'\0');
    if (executablePath.contains(nul) ||
        std::any_of(arguments.begin(), arguments.end(),
                    [&](const QString& argument) { return argument.contains(nul); }))
        return false;

    std::vector<QByteArray> encoded;
    encoded.reserve(size_t(arguments.size()) + 1);
    encoded.push_back(QFile::encodeName(executablePath));
    for (const QString& argument : arguments)
        encoded.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(encoded.size() + 1);
    for (QByteArray& bytes : encoded)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    LaunchPlan plan;
    plan.path = argv.front();
    plan.argv = argv.data();
    plan.fdLimit = DescriptorLimit();
    if (!OpenPipe(plan.standardInput, input.standardInput))
        return false;
    if (!input.extraInput.isEmpty() && !OpenPipe(plan.extraInput, input.extraInput)) {
        ClosePipe(plan.standardInput);
        return false;
    }

    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t middle = fork();
    if (middle == 0)
        RunMiddle(plan);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    ClosePipe(plan.standardInput);
    ClosePipe(plan.extraInput);
    if (middle < 0)
        return false;

    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(middle, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // ECHILD: someone else reaped it (or SIGCHLD is ignored); we cannot know more.
    if (waited < 0)
        return true;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace tellwisp
