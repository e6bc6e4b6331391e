#include "platform/LaunchPlan_unix.h"
#include "platform/WriteAll_unix.h"

#include <algorithm>
#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// The slow way, for input too large for a pipe: we fork a short-lived middle process and wait
// for it. The middle process starts a new process group, forks a writer for each input (which
// feeds the data into a pipe) and the program (which reads those pipes as its standard input and
// its descriptor 3), and exits at once. Writers and program are then children of init, which
// reaps them, so we neither block on the data nor leave zombies behind.
//
// We are a multi-threaded GUI program: between fork and exec only async-signal-safe calls are
// made, on data prepared before the fork. All signals stay blocked from just before the fork
// until the children have dropped our signal handlers, so none of our handlers runs in them.

namespace tellwisp::launch {

namespace {

// The bound for closing descriptors one by one when close_range is missing.
int DescriptorLimit()
{
    constexpr rlim_t MaxDescriptors = 1 << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return int(MaxDescriptors);
    return int(std::clamp<rlim_t>(limit.rlim_cur, 1024, MaxDescriptors));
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
    _exit(WriteAll(0, pipe.data, pipe.size) ? 0 : 1);
}

// Becomes the program: the pipes on standard input and descriptor 3, the null device on output
// and error.
[[noreturn]] void RunProgram(const LaunchPlan& plan, int fdLimit)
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
    CloseFrom(hasExtra ? above : ExtraInputDescriptor, fdLimit);
    ResetSignals(SIG_DFL);
    execv(plan.path, plan.argv.data());
    _exit(127);
}

// The middle process: tells the caller by its exit status whether the program was forked.
[[noreturn]] void RunMiddle(const LaunchPlan& plan, int fdLimit)
{
    // A process group of its own: the signals of our terminal's foreground job do not reach it.
    setpgid(0, 0);
    // Writers and program inherit it. A plain system call; failing, it leaves ours.
    if (plan.lowered)
        setpriority(PRIO_PROCESS, 0, plan.niceness);
    // The writers first, so that a program never starts without its input.
    for (const InputPipe* pipe : {&plan.standardInput, &plan.extraInput}) {
        if (pipe->size == 0)
            continue;
        const pid_t writer = fork();
        if (writer < 0)
            _exit(1);
        if (writer == 0)
            RunWriter(*pipe, fdLimit);
    }
    const pid_t program = fork();
    if (program < 0)
        _exit(1);
    if (program == 0)
        RunProgram(plan, fdLimit);
    _exit(0);
}

} // namespace

bool LaunchThroughMiddleProcess(LaunchPlan& plan)
{
    const int fdLimit = DescriptorLimit();
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t middle = fork();
    if (middle == 0)
        RunMiddle(plan, fdLimit);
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

} // namespace tellwisp::launch
