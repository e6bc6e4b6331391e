#include "platform/ProcessLauncherPrivate.h"
#include "platform/UserSecurity.h"
#include "platform/WindowsApi.h"
#include "platform/WriteAll_win.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>
// Needs the declarations of windows.h first.
#include <sddl.h>

// The program gets a pipe as standard input and NUL as output and error, and inherits those two
// handles and nothing else. A detached thread of ours feeds the pipe and closes it.
//
// Windows has no file name for an inherited handle, so the extra input is a named pipe with a
// name nobody can guess, made for this start only: one instance, local clients only, open to
// this user alone and to nothing that runs at a lower integrity level than ours. The program is
// created suspended in a job of its own and only resumed once a thread of ours serves the pipe,
// so it can never find the pipe without a server. That thread waits until a client connects (or
// the program ends), makes sure the client is in the job (the program, or a program it started:
// package managers put a shim curl.exe on the path that starts the real one and waits for it),
// writes the data and waits until it has all been read. Until then the job ends everything in it
// when our last handle to the job closes: if we end first, or anything goes wrong with the
// input, nothing in the job runs on without it (curl would send an empty request).
//
// Only executable files are started: CreateProcessW runs a batch file (.bat, .cmd) through
// cmd.exe, which would interpret characters such as & | ^ % in the arguments.

namespace tellwisp {

namespace {

// Owns one handle and closes it once, when closed or destroyed. Null and INVALID_HANDLE_VALUE,
// which different calls return on failure, both stand for none.
class OwnedHandle
{
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle)
    {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Close(); }

    HANDLE Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Close()
    {
        if (handle_)
            CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// Quotes one argument so that the C runtime's parser (and CommandLineToArgvW) gives it back
// unchanged: backslashes are literal unless they precede a quote, where they are doubled.
QString QuoteArgument(const QString& argument)
{
    const bool plain =
        !argument.isEmpty() && std::none_of(argument.begin(), argument.end(), [](QChar c) {
            return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'"';
        });
    if (plain)
        return argument;
    QString quoted(u'"');
    qsizetype backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        quoted += c;
        backslashes = 0;
    }
    // The closing quote follows: double the trailing backslashes.
    quoted += QString(backslashes * 2, u'\\');
    quoted += u'"';
    return quoted;
}

// Writes `data` into the pipe on a thread of its own and closes the pipe, which ends the
// program's input. False when there is no thread to spare; the pipe is closed all the same.
bool StartWriter(OwnedHandle writeEnd, const QByteArray& data, PendingInputs* pending)
{
    return RunOnDetachedThread(
        pending, [writeEnd = std::move(writeEnd), data](PendingInputs::Ticket&) mutable {
            WriteAll(writeEnd.Get(), data); // stops early only when the reader has gone
            writeEnd.Close();
        });
}

// A named pipe for one reader, or none. Its access list is protected, so that no inherited entry
// widens it, and grants this user alone; its mandatory label keeps out every process below our
// integrity level, for reading as well as writing (a sandboxed browser tab of
// the same user runs at low integrity and could otherwise claim the one instance first).
OwnedHandle CreateExtraInputPipe(const std::wstring& name, DWORD bufferSize)
{
    const std::wstring user = CurrentUserSid();
    const std::wstring integrity = CurrentIntegritySid();
    if (user.empty() || integrity.empty())
        return {};
    const std::wstring sddl = L"D:P(A;;GA;;;" + user + L")S:(ML;;NWNR;;;" + integrity + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return {};
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    OwnedHandle pipe(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, bufferSize, 0, 0, &attributes));
    LocalFree(descriptor);
    return pipe;
}

// A job that ends the processes in it once the last handle to it is closed (also when our
// process ends), or none.
OwnedHandle CreateEndOnCloseJob()
{
    OwnedHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job)
        return {};
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof(limits)))
        return {};
    return job;
}

// Lets the processes in `job` run on after it is closed.
void KeepJobAlive(HANDLE job)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
}

// What the thread that serves the extra input owns. Closed in the reverse order: the pipe, the
// job, then its share of the process.
struct ExtraInputServer
{
    std::shared_ptr<const OwnedHandle> program; // the process, shared with the thread starting it
    DWORD programId = 0;
    OwnedHandle job; // holds the program and its children; ends them when closed, unless they
                     // got the input
    OwnedHandle pipe;
    QByteArray data;
};

// Whether the pipe's client `client` is the program or one of the programs it started, which the
// job holds with it. A process from outside is in no job of ours.
bool IsInProgramsJob(ULONG client, const ExtraInputServer& server)
{
    if (client == server.programId)
        return true;
    // The client holds the pipe open, so the process of that id is still the client. Windows
    // would answer with limited query rights; Wine needs full ones, which a program of ours
    // grants us as well.
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, client));
    if (!process)
        return false;
    BOOL inJob = FALSE;
    return IsProcessInJob(process.Get(), server.job.Get(), &inJob) && inJob;
}

// Serves the data to the pipe's first and only client, the program or a program it started,
// then closes it. When they do not get the data whole (a client from outside came first, the
// program ended, a write failed) everything in the job is ended: nothing may go on without it.
// Closes all its handles on return.
void ServeExtraInput(ExtraInputServer server)
{
    const HANDLE pipe = server.pipe.Get();
    const HANDLE program = server.program->Get();
    const OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.Get();
    DWORD transferred = 0;
    bool ok = event && FinishOverlapped(pipe, overlapped, ConnectNamedPipe(pipe, &overlapped),
                                        program, transferred);
    ULONG client = 0;
    ok = ok && GetNamedPipeClientProcessId(pipe, &client) && IsInProgramsJob(client, server);
    ok = ok && WriteAll(pipe, server.data, &overlapped, program);
    // Closing our end with data still unread would lose it: wait until it is all taken.
    ok = ok && FlushFileBuffers(pipe);
    if (ok)
        KeepJobAlive(server.job.Get());
    else
        TerminateJobObject(server.job.Get(), 1);
}

// Serves the extra input from a thread of its own. False when there is no thread to spare; the
// server's pipe and job are closed all the same.
bool StartServer(ExtraInputServer server, PendingInputs* pending)
{
    return RunOnDetachedThread(pending,
                               [server = std::move(server)](PendingInputs::Ticket&) mutable {
                                   ServeExtraInput(std::move(server));
                               });
}

// The priority class for a program at `priority`: ours, or the class below it.
DWORD PriorityClass(ProgramPriority priority)
{
    const DWORD ours = GetPriorityClass(GetCurrentProcess());
    if (priority == ProgramPriority::Ours)
        return ours;
    switch (ours) {
    case REALTIME_PRIORITY_CLASS:
        return HIGH_PRIORITY_CLASS;
    case HIGH_PRIORITY_CLASS:
        return ABOVE_NORMAL_PRIORITY_CLASS;
    case ABOVE_NORMAL_PRIORITY_CLASS:
        return NORMAL_PRIORITY_CLASS;
    case BELOW_NORMAL_PRIORITY_CLASS:
    case IDLE_PRIORITY_CLASS:
        return IDLE_PRIORITY_CLASS;
    default:
        return BELOW_NORMAL_PRIORITY_CLASS;
    }
}

// A pipe name that no other program can know in advance.
QString NewPipeName()
{
    QRandomGenerator* random = QRandomGenerator::system();
    return QStringLiteral("\\\\.\\pipe\\tellwisp-%1-%2%3")
        .arg(QCoreApplication::applicationPid())
        .arg(random->generate64(), 16, 16, QChar(u'0'))
        .arg(random->generate64(), 16, 16, QChar(u'0'));
}

} // namespace

bool LaunchCheckedProgram(const QString& executablePath, const QStringList& arguments,
                          const ProgramInput& input, ProgramPriority priority,
                          PendingInputs* pending)
{
    // The extra input can only be reached through the name in its argument: without one the
    // program would miss it, so it is not started at all.
    const QByteArray& standardInput = input.standardInput;
    const qsizetype named = input.extraInputArgument;
    if (named < 0 && !input.extraInput.isEmpty())
        return false;
    if (QFileInfo(executablePath).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) != 0)
        return false;

    OwnedHandle extraPipe;
    QStringList programArguments = arguments;
    if (named >= 0) {
        const QString pipeName = NewPipeName();
        extraPipe = CreateExtraInputPipe(
            pipeName.toStdWString(), DWORD(std::min<qsizetype>(input.extraInput.size(), 1 << 26)));
        if (!extraPipe)
            return false;
        programArguments[named] += pipeName;
    }

    // The program name is read up to the next quote without escapes; paths hold no quotes.
    const QString nativePath = QDir::toNativeSeparators(executablePath);
    QString line = u'"' + nativePath + u'"';
    for (const QString& argument : programArguments)
        line += u' ' + QuoteArgument(argument);
    const std::wstring application = nativePath.toStdWString();
    std::wstring commandLine = line.toStdWString();

    // A buffer the size of the data lets the writer finish at once, normally.
    const DWORD bufferSize = DWORD(std::min<qsizetype>(standardInput.size(), 1 << 26));
    HANDLE createdReadEnd = nullptr;
    HANDLE createdWriteEnd = nullptr;
    if (!CreatePipe(&createdReadEnd, &createdWriteEnd, nullptr, bufferSize))
        return false;
    OwnedHandle readEnd(createdReadEnd);
    OwnedHandle writeEnd(createdWriteEnd);
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    OwnedHandle nullDevice(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                       OPEN_EXISTING, 0, nullptr));
    if (!nullDevice ||
        !SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
        return false;
    if (standardInput.isEmpty())
        writeEnd.Close();
    else if (!StartWriter(std::move(writeEnd), standardInput, pending))
        return false;
    // From here the write end is closed or owned by the writer. If the program does not start,
    // closing the read end below makes the writer's next write fail, and it ends.

    HANDLE inherited[] = {readEnd.Get(), nullDevice.Get()};
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<char> listBuffer(listSize);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBuffer.data());
    std::shared_ptr<const OwnedHandle> program; // the process
    OwnedHandle programThread;
    DWORD programId = 0;
    if (InitializeProcThreadAttributeList(list, 1, 0, &listSize)) {
        if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                      sizeof(inherited), nullptr, nullptr)) {
            STARTUPINFOEXW startup{};
            startup.StartupInfo.cb = sizeof(startup);
            // A console program gets no console; a program with windows (the text editor)
            // shows its first one normally.
            startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
            startup.StartupInfo.wShowWindow = SW_SHOWNORMAL;
            startup.StartupInfo.hStdInput = readEnd.Get();
            startup.StartupInfo.hStdOutput = nullDevice.Get();
            startup.StartupInfo.hStdError = nullDevice.Get();
            startup.lpAttributeList = list;
            PROCESS_INFORMATION created{};
            if (CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT |
                                   PriorityClass(priority),
                               nullptr, nullptr, &startup.StartupInfo, &created)) {
                program = std::make_shared<const OwnedHandle>(created.hProcess);
                programThread = OwnedHandle(created.hThread);
                programId = created.dwProcessId;
            }
        }
        DeleteProcThreadAttributeList(list);
    }
    // The program holds its own copies of these.
    readEnd.Close();
    nullDevice.Close();
    if (!program)
        return false;

    // The program runs only once its extra input is served; without a server it never runs.
    bool ready = true;
    if (extraPipe) {
        ExtraInputServer server;
        server.program = program;
        server.programId = programId;
        server.job = CreateEndOnCloseJob();
        server.pipe = std::move(extraPipe);
        server.data = input.extraInput;
        ready = server.job && AssignProcessToJobObject(server.job.Get(), program->Get()) &&
                StartServer(std::move(server), pending);
    }
    // A server that did not start has closed the job and the pipe by now.
    if (ready) {
        // Set again before it runs: Wine drops the class given at creation, and keeps this one.
        SetPriorityClass(program->Get(), PriorityClass(priority));
        ResumeThread(programThread.Get());
    } else {
        TerminateProcess(program->Get(), 1);
    }
    return ready;
}

QString FindProgram(const QString& name)
{
    // Looked up under exactly this file name: through PATHEXT a batch file of the same name
    // earlier on the path would be found first, and it cannot be started.
    const bool executable =
        QFileInfo(name).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
    return QStandardPaths::findExecutable(executable ? name : name + QLatin1String(".exe"));
}

} // namespace tellwisp
