#include "platform/LaunchPlan_unix.h"
#include "platform/ProcessLauncherPrivate.h"
#include "platform/WriteAll_unix.h"

#include <climits>
#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The usual way, for input that fits into the pipes once they are grown to its size: we fill
// them and hand the rest to a thread of ours, which spawns the program in a process group of its
// own (posix_spawn copies nothing of our address space), closes the pipes' read ends and waits
// for the program's end so that it never lingers as a zombie. The window's thread thus never
// waits while the program is spawned, nor for anyone to read the input. Until the spawn is done
// the start counts as pending (see PendingInputs), so that a push sent just before the window
// closes still goes out.

namespace tellwisp::launch {

namespace {

// Puts all of the pipe's data into it, growing the pipe as needed. False when the system will
// not let the pipe hold that much.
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
    return WriteAll(pipe.writeEnd, pipe.data, pipe.size);
}

// Starts the program on the filled pipes: a process group of its own, default signals and an
// empty signal mask, the null device for output and error, and no descriptor of ours beyond 0 to 3.
pid_t SpawnProgram(const LaunchPlan& plan)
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

// The thread's work: spawns the program at its priority, then collects its exit status when it
// ends, without anyone waiting for it.
void SpawnAndReap(std::unique_ptr<LaunchPlan> plan, PendingInputs::Ticket& ticket)
{
    // A child takes the nice value of the thread that spawns it: lowering this thread's (on
    // Linux a nice value is a thread's own) gives the program its priority from its first
    // instruction, and leaves the window's thread as it is.
    if (plan->lowered)
        setpriority(PRIO_PROCESS, id_t(gettid()), plan->niceness);
    const pid_t program = SpawnProgram(*plan);
    plan.reset();     // closes our copies of the read ends
    ticket.Release(); // the input is handed over, or the program never ran
    if (program < 0)
        return;
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

bool FillPipes(LaunchPlan& plan)
{
    if (!FillPipe(plan.standardInput) || !FillPipe(plan.extraInput))
        return false;
    // The data is in the pipes: only the read ends are needed from here.
    for (InputPipe* pipe : {&plan.standardInput, &plan.extraInput}) {
        if (pipe->writeEnd >= 0)
            close(pipe->writeEnd);
        pipe->writeEnd = -1;
    }
    return true;
}

bool SpawnOnFilledPipes(std::unique_ptr<LaunchPlan> plan, PendingInputs* pending)
{
    return RunOnDetachedThread(pending,
                               [plan = std::move(plan)](PendingInputs::Ticket& ticket) mutable {
                                   SpawnAndReap(std::move(plan), ticket);
                               });
}

} // namespace tellwisp::launch
