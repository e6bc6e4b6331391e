#include "platform/ProcessLauncher.h"

#include <QDir>

#include <algorithm>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The program gets a pipe as standard input and NUL as output and error, and inherits those two
// handles and nothing else. A detached thread of ours feeds the pipe and closes it.

namespace tellwisp {

namespace {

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
bool StartWriter(HANDLE writeEnd, const QByteArray& data)
{
    try {
        std::thread([writeEnd, data] {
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

} // namespace

bool LaunchDetached(const QString& executablePath, const QStringList& arguments,
                    const ProgramInput& input)
{
    // There is no descriptor 3 to hand over here: a program that would miss its extra input is
    // not started at all. A NUL would end the command line early; refuse rather than cut an
    // argument short.
    const QByteArray& standardInput = input.standardInput;
    const QChar nul(u'\0');
    if (!input.extraInput.isEmpty() || executablePath.contains(nul) ||
        std::any_of(arguments.begin(), arguments.end(),
                    [&](const QString& argument) { return argument.contains(nul); }))
        return false;

    // The program name is read up to the next quote without escapes; paths hold no quotes.
    const QString nativePath = QDir::toNativeSeparators(executablePath);
    QString line = u'"' + nativePath + u'"';
    for (const QString& argument : arguments)
        line += u' ' + QuoteArgument(argument);
    const std::wstring application = nativePath.toStdWString();
    std::wstring commandLine = line.toStdWString();

    // A buffer the size of the data lets the writer finish at once, normally.
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    const DWORD bufferSize = DWORD(std::min<qsizetype>(standardInput.size(), 1 << 26));
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, bufferSize))
        return false;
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
        return false;
    }
    if (standardInput.isEmpty()) {
        CloseHandle(writeEnd);
    } else if (!StartWriter(writeEnd, standardInput)) {
        CloseHandle(nullDevice);
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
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
            startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
            startup.StartupInfo.hStdInput = readEnd;
            startup.StartupInfo.hStdOutput = nullDevice;
            startup.StartupInfo.hStdError = nullDevice;
            startup.lpAttributeList = list;
            PROCESS_INFORMATION process{};
            started = CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr,
                                     TRUE, CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr,
                                     nullptr, &startup.StartupInfo, &process) != FALSE;
            if (started) {
                CloseHandle(process.hThread);
                CloseHandle(process.hProcess);
            }
        }
        DeleteProcThreadAttributeList(list);
    }
    // The program holds its own copies of these.
    CloseHandle(readEnd);
    CloseHandle(nullDevice);
    return started;
}

} // namespace tellwisp
