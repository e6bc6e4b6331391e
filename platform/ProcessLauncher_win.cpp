#include "platform/ProcessLauncher.h"
#include "platform/WindowsApi.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
// Needs the declarations of windows.h first.
#include <sddl.h>

// The program gets a pipe as standard input and NUL as output and error, and inherits those two
// handles and nothing else. A detached thread of ours feeds the pipe and closes it.
//
// Windows has no file name for an inherited handle, so the extra input is a named pipe with a
// name nobody can guess, made for this start only: one instance, local clients only, open to
// this user alone. Another detached thread waits until the program connects (or ends), writes
// the data and waits until it has all been read before closing our end.

namespace tellwisp {

struct PendingInputs::State
{
    std::mutex mutex;
    std::condition_variable changed;
    int feeding = 0;
};

PendingInputs::PendingInputs() : state_(std::make_shared<State>()) {}

PendingInputs::~PendingInputs()
{
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->changed.wait_for(lock, std::chrono::seconds(30),
                             [this] { return state_->feeding == 0; });
}

namespace {

// Counts one input as being fed from its creation until its thread is done with it.
class FeedingTicket
{
public:
    explicit FeedingTicket(PendingInputs* pending) : state_(pending ? pending->Shared() : nullptr)
    {
        if (state_) {
            const std::lock_guard<std::mutex> lock(state_->mutex);
            ++state_->feeding;
        }
    }
    FeedingTicket(FeedingTicket&& other) noexcept : state_(std::move(other.state_)) {}
    FeedingTicket(const FeedingTicket&) = delete;
    FeedingTicket& operator=(const FeedingTicket&) = delete;
    FeedingTicket& operator=(FeedingTicket&&) = delete;
    ~FeedingTicket()
    {
        if (state_) {
            const std::lock_guard<std::mutex> lock(state_->mutex);
            --state_->feeding;
            state_->changed.notify_all();
        }
    }

private:
    std::shared_ptr<PendingInputs::State> state_;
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

// Writes `data` into the pipe on a thread of its own and closes the pipe. The thread owns
// `writeEnd` once this returns true.
bool StartWriter(HANDLE writeEnd, const QByteArray& data, PendingInputs* pending)
{
    try {
        std::thread([writeEnd, data, ticket = FeedingTicket(pending)] {
            const char* next = data.constData();
            qsizetype left = data.size();
            while (left > 0) {
                DWORD written = 0;
                const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
                if (!WriteFile(writeEnd, next, chunk, &written, nullptr))
                    break; // the reader has gone
                next += written;
                left -= written;
            }
            CloseHandle(writeEnd);
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// A named pipe for one reader, open only to the user we run as, or INVALID_HANDLE_VALUE.
HANDLE CreateExtraInputPipe(const std::wstring& name, DWORD bufferSize)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return INVALID_HANDLE_VALUE;
    std::vector<char> user(256);
    DWORD needed = 0;
    bool known = GetTokenInformation(token, TokenUser, user.data(), DWORD(user.size()), &needed);
    if (!known && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        user.resize(needed);
        known = GetTokenInformation(token, TokenUser, user.data(), DWORD(user.size()), &needed);
    }
    CloseHandle(token);
    LPWSTR sid = nullptr;
    if (!known ||
        !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid))
        return INVALID_HANDLE_VALUE;
    // Protected, so that no inherited entry widens it: full access for this user, nobody else.
    const std::wstring sddl = L"D:P(A;;GA;;;" + std::wstring(sid) + L")";
    LocalFree(sid);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    HANDLE pipe = CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, bufferSize, 0, 0, &attributes);
    LocalFree(descriptor);
    return pipe;
}

// Waits for an overlapped operation on `pipe` to finish, or for `program` to end first; true
// when the operation succeeded, with the bytes it moved in `transferred`.
bool Complete(HANDLE pipe, OVERLAPPED& overlapped, BOOL started, HANDLE program, DWORD& transferred)
{
    transferred = 0;
    if (!started) {
        const DWORD error = GetLastError();
        if (error == ERROR_PIPE_CONNECTED)
            return true;
        if (error != ERROR_IO_PENDING)
            return false;
        const HANDLE waits[] = {overlapped.hEvent, program};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
            CancelIo(pipe);
            DWORD ignored = 0;
            GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
            return false;
        }
    }
    return GetOverlappedResult(pipe, &overlapped, &transferred, TRUE) != FALSE;
}

// Serves `data` to the first client of `pipe`, then closes it; gives up when `program` ends
// without reading it all. Owns both handles.
void ServeExtraInput(HANDLE pipe, HANDLE program, const QByteArray& data)
{
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD transferred = 0;
    bool ok = overlapped.hEvent != nullptr &&
              Complete(pipe, overlapped, ConnectNamedPipe(pipe, &overlapped), program, transferred);
    const char* next = data.constData();
    qsizetype left = data.size();
    while (ok && left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        ResetEvent(overlapped.hEvent);
        ok = Complete(pipe, overlapped, WriteFile(pipe, next, chunk, nullptr, &overlapped), program,
                      transferred);
        next += transferred;
        left -= transferred;
    }
    // Closing our end with data still unread would lose it: wait until it is all taken.
    if (ok)
        FlushFileBuffers(pipe);
    if (overlapped.hEvent)
        CloseHandle(overlapped.hEvent);
    CloseHandle(pipe);
    CloseHandle(program);
}

bool StartServer(HANDLE pipe, HANDLE program, const QByteArray& data, PendingInputs* pending)
{
    try {
        std::thread([pipe, program, data, ticket = FeedingTicket(pending)] {
            ServeExtraInput(pipe, program, data);
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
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

bool LaunchDetached(const QString& executablePath, const QStringList& arguments,
                    const ProgramInput& input, PendingInputs* pending)
{
    // The extra input can only be reached through the name in its argument: without one the
    // program would miss it, so it is not started at all. A NUL would end the command line
    // early; refuse rather than cut an argument short.
    const QByteArray& standardInput = input.standardInput;
    const qsizetype named = input.extraInputArgument;
    const QChar nul(u'\0');
    if ((named < 0 && !input.extraInput.isEmpty()) || named >= arguments.size() ||
        executablePath.contains(nul) ||
        std::any_of(arguments.begin(), arguments.end(),
                    [&](const QString& argument) { return argument.contains(nul); }))
        return false;

    HANDLE extraPipe = INVALID_HANDLE_VALUE;
    QStringList programArguments = arguments;
    if (named >= 0) {
        const QString pipeName = NewPipeName();
        extraPipe = CreateExtraInputPipe(
            pipeName.toStdWString(), DWORD(std::min<qsizetype>(input.extraInput.size(), 1 << 26)));
        if (extraPipe == INVALID_HANDLE_VALUE)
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
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    const DWORD bufferSize = DWORD(std::min<qsizetype>(standardInput.size(), 1 << 26));
    // Closes the named pipe unless a server thread took it over.
    const auto closeExtraPipe = [&extraPipe] {
        if (extraPipe != INVALID_HANDLE_VALUE)
            CloseHandle(extraPipe);
        extraPipe = INVALID_HANDLE_VALUE;
    };
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, bufferSize)) {
        closeExtraPipe();
        return false;
    }
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE nullDevice =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, OPEN_EXISTING, 0, nullptr);
    if (nullDevice == INVALID_HANDLE_VALUE ||
        !SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT)) {
        if (nullDevice != INVALID_HANDLE_VALUE)
            CloseHandle(nullDevice);
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        closeExtraPipe();
        return false;
    }
    if (standardInput.isEmpty()) {
        CloseHandle(writeEnd);
    } else if (!StartWriter(writeEnd, standardInput, pending)) {
        CloseHandle(nullDevice);
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        closeExtraPipe();
        return false;
    }
    // From here the write end is closed or owned by the writer. If the program does not start,
    // closing the read end below makes the writer's next write fail, and it ends.

    HANDLE inherited[] = {readEnd, nullDevice};
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::vector<char> listBuffer(listSize);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBuffer.data());
    bool started = false;
    if (InitializeProcThreadAttributeList(list, 1, 0, &listSize)) {
        if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                      sizeof(inherited), nullptr, nullptr)) {
            STARTUPINFOEXW startup{};
            startup.StartupInfo.cb = sizeof(startup);
            // A console program gets no console; a program with windows (the text editor)
            // shows its first one normally.
            startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
            startup.StartupInfo.wShowWindow = SW_SHOWNORMAL;
            startup.StartupInfo.hStdInput = readEnd;
            startup.StartupInfo.hStdOutput = nullDevice;
            startup.StartupInfo.hStdError = nullDevice;
            startup.lpAttributeList = list;
            PROCESS_INFORMATION process{};
            started =
                CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                               CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT |
                                   BELOW_NORMAL_PRIORITY_CLASS,
                               nullptr, nullptr, &startup.StartupInfo, &process) != FALSE;
            if (started) {
                CloseHandle(process.hThread);
                // The server owns the process handle from here, to notice the program's end.
                if (extraPipe != INVALID_HANDLE_VALUE &&
                    StartServer(extraPipe, process.hProcess, input.extraInput, pending))
                    extraPipe = INVALID_HANDLE_VALUE;
                else
                    CloseHandle(process.hProcess);
            }
        }
        DeleteProcThreadAttributeList(list);
    }
    // The program holds its own copies of these. Without a server the program finds no pipe
    // under the name it was given, and ends with an error rather than waiting.
    CloseHandle(readEnd);
    CloseHandle(nullDevice);
    closeExtraPipe();
    return started;
}

} // namespace tellwisp
