#include "platform/ProcessLauncher.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

// How it works. Usually the input fits into the pipes once they are grown to its size: we fill
// them and hand the rest to a thread of ours, which spawns the program in a process group of its
// own (posix_spawn copies nothing of our address space), closes the pipes' read ends and waits
// for the program's end so that it never lingers as a zombie. The window's thread thus never
// waits while the program is spawned. Until the spawn is done the start counts as pending (see
// PendingInputs), so that a push sent just before the window closes still goes out.
//
// Input too large for a pipe goes the slow way: we fork a short-lived middle process and wait
// for it. The middle process starts a new process group, forks a writer for each input (which
// feeds the data into a pipe) and the program (which reads those pipes as its standard input and
// its descriptor 3), and exits at once. Writers and program are then children of init, which
// reaps them, so we neither block on the data nor leave zombies behind.
//
// We are a multi-threaded GUI program: between fork and exec only async-signal-safe calls are
// made, on data prepared before the fork. All signals stay blocked from just before the fork
// until the children have dropped our signal handlers, so none of our handlers runs in them.
//
// The program stays in our session, so where the kernel shares the CPU between sessions first
// (automatic task groups) it shares our session's share rather than getting one of its own. Its
// own process group keeps the terminal's signals (Ctrl+C, hang-up of the foreground job) away
// from it, and it lives on after we end. Background work runs at a lower priority than the
// window (see NicenessBehindUs), set before the exec by the thread that spawns it: on an idle
// machine it starts at once, on a busy one the window comes first.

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

// The program's nice value: 10 above ours, which weighs it at about a tenth of the window's
// thread whenever both want a core, and delays it not at all while a core is free. The policy
// stays ours: SCHED_BATCH lowers no share, so the window's thread would wait longer for a core.
constexpr int NiceIncrement = 10;
constexpr int Nicest = 19;

int NicenessBehindUs()
{
    // -1 is also a valid nice value: errno tells it from a failure.
    errno = 0;
    const int ours = getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? std::min(ours + NiceIncrement, Nicest) : Nicest;
}

void ClosePipe(InputPipe& pipe)
{
    if (pipe.readEnd >= 0)
        close(pipe.readEnd);
    if (pipe.writeEnd >= 0)
        close(pipe.writeEnd);
    pipe.readEnd = pipe.writeEnd = -1;
}

// Everything the children need, prepared before the fork or the spawn. Owns the pipes.
struct LaunchPlan
{
    LaunchPlan() = default;
    LaunchPlan(const LaunchPlan&) = delete;
    LaunchPlan& operator=(const LaunchPlan&) = delete;
    ~LaunchPlan()
    {
        ClosePipe(standardInput);
        ClosePipe(extraInput);
    }

    std::vector<QByteArray> encoded; // the path, then the arguments
    std::vector<char*> argv;         // points into `encoded`
    const char* path = nullptr;
    InputPipe standardInput;
    InputPipe extraInput; // descriptor 3; readEnd stays -1 when there is none
    int fdLimit = 0;
    bool lowered = false; // runs at `niceness` instead of ours
    int niceness = 0;
};

// The descriptor at which the program finds its extra input.
constexpr int ExtraInputDescriptor = 3;

// The descriptor moved to ExtraInputDescriptor + 1 or above, so that handing the pipes to the
// program's descriptors 0 to 3 can never overwrite one of them (our own 0 to 3 may be closed).
int AboveProgramDescriptors(int fd)
{
    if (fd > ExtraInputDescriptor)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, ExtraInputDescriptor + 1);
    close(fd);
    return moved;
}

bool OpenPipe(InputPipe& pipe, const QByteArray& data)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    pipe.data = data.constData();
    pipe.size = size_t(data.size());
    pipe.readEnd = AboveProgramDescriptors(ends[0]);
    pipe.writeEnd = AboveProgramDescriptors(ends[1]);
    if (pipe.readEnd < 0 || pipe.writeEnd < 0) {
        ClosePipe(pipe);
        return false;
    }
    return true;
}

// Whether the pipe end `fd` can be opened by its name in /dev/fd, as the program opens its extra
// input. Where it cannot (a container or chroot without /proc or /dev/fd), curl would warn and
// send its request with an empty body. The program sees the same /dev/fd as we do.
bool OpensByName(int fd)
{
    const QByteArray name = "/dev/fd/" + QByteArray::number(fd);
    // Not blocking: a pipe opened for reading never waits for a writer, but say so.
    const int opened = open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return false;
    close(opened);
    return true;
}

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
    execv(plan.path, plan.argv.data());
    _exit(127);
}

// The middle process: tells the caller by its exit status whether the program was forked.
[[noreturn]] void RunMiddle(const LaunchPlan& plan)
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
            RunWriter(*pipe, plan.fdLimit);
    }
    const pid_t program = fork();
    if (program < 0)
        _exit(1);
    if (program == 0)
        RunProgram(plan);
    _exit(0);
}

// Puts all of the pipe's data into it now, growing the pipe as needed, so that nobody has to
// feed it later. False when the system will not let the pipe hold that much.
bool FillPipe(const InputPipe& pipe)
{
    if (pipe.size == 0)
        return true;
    const int capacity = fcntl(pipe.writeEnd, F_GETPIPE_SZ);
    if (capacity < 0)
        return false;
    if (size_t(capacity) < pipe.size &&
        (pipe.size > size_t(INT_MAX) || fcntl(pipe.writeEnd, F_SETPIPE_SZ, int(pipe.size)) < 0))
        return false;
    // Never block: a pipe that cannot take it all sends us the slow way.
    if (fcntl(pipe.writeEnd, F_SETFL, O_NONBLOCK) != 0)
        return false;
    const char* next = pipe.data;
    size_t left = pipe.size;
    while (left > 0) {
        const ssize_t written = write(pipe.writeEnd, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= size_t(written);
    }
    return true;
}

// Starts the program on the filled pipes: a process group of its own, default signals and an
// empty signal mask, the null device for output and error, and no descriptor of ours beyond 0 to 3.
pid_t SpawnOnFilledPipes(const LaunchPlan& plan)
{
    const bool hasExtra = plan.extraInput.readEnd >= 0;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    const bool prepared =
        posix_spawn_file_actions_adddup2(&actions, plan.standardInput.readEnd, 0) == 0 &&
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
        posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0 &&
        (!hasExtra || posix_spawn_file_actions_adddup2(&actions, plan.extraInput.readEnd,
                                                       ExtraInputDescriptor) == 0) &&
        posix_spawn_file_actions_addclosefrom_np(&actions, hasExtra ? ExtraInputDescriptor + 1
                                                                    : ExtraInputDescriptor) == 0 &&
        posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
        posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
        posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                  POSIX_SPAWN_SETSIGDEF) == 0;
    pid_t program = -1;
    if (prepared &&
        posix_spawn(&program, plan.path, &actions, &attributes, plan.argv.data(), environ) != 0)
        program = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return program;
}

// Spawns the program on the filled pipes from a thread of ours, and collects its exit status
// when it ends, without anyone waiting for it. False when there is no thread to spare.
bool SpawnAndReap(std::unique_ptr<LaunchPlan> plan, PendingInputs* pending)
{
    try {
        std::thread([plan = std::move(plan), ticket = std::optional<PendingInputs::Ticket>(
                                                 std::in_place, pending)]() mutable {
            // A child takes the nice value of the thread that spawns it: lowering this thread's
            // (on Linux a nice value is a thread's own) gives the program its priority from its
            // first instruction, and leaves the window's thread as it is.
            if (plan->lowered)
                setpriority(PRIO_PROCESS, id_t(gettid()), plan->niceness);
            const pid_t program = SpawnOnFilledPipes(*plan);
            plan.reset(); // closes our copies of the read ends
            ticket.reset();
            if (program < 0)
                return;
            int status = 0;
            while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// The slow way, for input larger than a pipe may hold: see the top of this file.
bool LaunchThroughMiddleProcess(LaunchPlan& plan)
{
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

} // namespace

bool LaunchCheckedProgram(const QString& executablePath, const QStringList& arguments,
                          const ProgramInput& input, ProgramPriority priority,
                          PendingInputs* pending)
{
    QStringList programArguments = arguments;
    const qsizetype named = input.extraInputArgument;
    if (named >= 0)
        programArguments[named] += QStringLiteral("/dev/fd/%1").arg(ExtraInputDescriptor);
    // An argument that names the stream needs it there, even when it is empty.
    const bool hasExtra = named >= 0 || !input.extraInput.isEmpty();

    auto plan = std::make_unique<LaunchPlan>();
    plan->encoded.reserve(size_t(programArguments.size()) + 1);
    plan->encoded.push_back(QFile::encodeName(executablePath));
    for (const QString& argument : programArguments)
        plan->encoded.push_back(argument.toLocal8Bit());
    plan->argv.reserve(plan->encoded.size() + 1);
    for (QByteArray& bytes : plan->encoded)
        plan->argv.push_back(bytes.data());
    plan->argv.push_back(nullptr);
    plan->path = plan->argv.front();
    plan->fdLimit = DescriptorLimit();
    plan->lowered = priority == ProgramPriority::Background;
    plan->niceness = NicenessBehindUs();
    const auto openPipes = [&] {
        if (!OpenPipe(plan->standardInput, input.standardInput))
            return false;
        if (hasExtra && !OpenPipe(plan->extraInput, input.extraInput)) {
            ClosePipe(plan->standardInput);
            return false;
        }
        return true;
    };
    if (!openPipes())
        return false;
    // No program without its extra input, whichever way it is started below.
    if (hasExtra && !OpensByName(plan->extraInput.readEnd))
        return false;

    if (FillPipe(plan->standardInput) && FillPipe(plan->extraInput)) {
        // The data is in the pipes: only the read ends are needed from here.
        for (InputPipe* pipe : {&plan->standardInput, &plan->extraInput}) {
            if (pipe->writeEnd >= 0)
                close(pipe->writeEnd);
            pipe->writeEnd = -1;
        }
        return SpawnAndReap(std::move(plan), pending);
    }

    // Part of the input may already sit in the pipes: start again with empty ones.
    ClosePipe(plan->standardInput);
    ClosePipe(plan->extraInput);
    if (!openPipes())
        return false;
    return LaunchThroughMiddleProcess(*plan);
}

QString FindProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace tellwisp
