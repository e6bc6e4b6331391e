// A Windows program for launch tests that stands in for a package manager's shim (Scoop,
// Chocolatey): copied as NAME.exe, it reads the real program's path from NAME.shim beside it
// (a line "path = C:\dir\real.exe", quotes allowed), starts that program with its own command
// line after its name, its standard handles passed on, waits for it and ends with its exit code.

#include "platform/WindowsApi.h"

#include <fstream>
#include <string>

namespace {

// The real program's path from the line "path = ..." of the file, or empty.
std::wstring ShimTarget(const std::wstring& shimFile)
{
    std::ifstream file(shimFile.c_str());
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("path", 0) != 0)
            continue;
        std::string value =
            line.substr(line.find('=') == std::string::npos ? line.size() : line.find('=') + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const int length =
            MultiByteToWideChar(CP_UTF8, 0, value.data(), int(value.size()), nullptr, 0);
        std::wstring path(size_t(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, value.data(), int(value.size()), path.data(), length);
        return path;
    }
    return {};
}

// The command line after the program's name, as the C runtime splits the name off.
std::wstring ArgumentsPart(const wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

} // namespace

int main()
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 120;
    std::wstring shimFile(self, length);
    shimFile = shimFile.substr(0, shimFile.rfind(L'.')) + L".shim";
    const std::wstring target = ShimTarget(shimFile);
    if (target.empty())
        return 121;

    std::wstring commandLine = L"\"" + target + L"\" " + ArgumentsPart(GetCommandLineW());
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(target.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process))
        return 122;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 123;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    return int(exitCode);
}
