#include "platform/LaunchPlan_unix.h"
#include "platform/ProcessLauncherPrivate.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

// How it works. Every start prepares a LaunchPlan here: the encoded arguments, and a pipe for
// standard input and one for descriptor 3 when there is an extra input. Then it takes one of two
// ways (see LaunchPlan_unix.h), chosen by whether the pipes can hold the input:
//   - SpawnOnFilledPipes, nearly always: the input goes into the pipes at once and a thread of
//     ours spawns the program on them, so the window never waits for the program to read.
//   - LaunchThroughMiddleProcess, for input larger than a pipe may hold: a middle process of ours
//     forks writers that feed the pipes, and the program, and leaves them to init.
//
// The program stays in our session, so where the kernel shares the CPU between sessions first
// (automatic task groups) it shares our session's share rather than getting one of its own. Its
// own process group keeps the terminal's signals (Ctrl+C, hang-up of the foreground job) away
// from it, and it lives on after we end. Background work runs at a lower priority than the
// window (see NicenessBehindUs), set before the exec by the thread or process that starts it:
// on an idle machine it starts at once, on a busy one the window comes first.

namespace tellwisp {

namespace {

using launch::ExtraInputDescriptor;
using launch::InputPipe;
using launch::LaunchPlan;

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
        launch::ClosePipe(pipe);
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
    plan->lowered = priority == ProgramPriority::Background;
    plan->niceness = NicenessBehindUs();
    const auto openPipes = [&] {
        if (!OpenPipe(plan->standardInput, input.standardInput))
            return false;
        if (hasExtra && !OpenPipe(plan->extraInput, input.extraInput)) {
            launch::ClosePipe(plan->standardInput);
            return false;
        }
        return true;
    };
    if (!openPipes())
        return false;
    // No program without its extra input, whichever way it is started below.
    if (hasExtra && !OpensByName(plan->extraInput.readEnd))
        return false;

    if (launch::FillPipes(*plan))
        return launch::SpawnOnFilledPipes(std::move(plan), pending);

    // Part of the input may already sit in the pipes: start again with empty ones.
    launch::ClosePipe(plan->standardInput);
    launch::ClosePipe(plan->extraInput);
    if (!openPipes())
        return false;
    return launch::LaunchThroughMiddleProcess(*plan);
}

QString FindProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace tellwisp
