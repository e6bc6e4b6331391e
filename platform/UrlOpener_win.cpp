#include "platform/UrlOpener.h"
#include "platform/WindowsApi.h"

#include <string>
// Needs the declarations of windows.h first.
#include <shellapi.h>

namespace tellwisp {

// The shell's "open" verb, which also carries the show command to the program that opens the
// URL (so that the browser can come up maximized). Values above 32 mean success.
bool OpenUrlOnDesktop(const QString& url, ShowCommand show)
{
    const std::wstring target = url.toStdWString();
    const int command = show == ShowCommand::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", target.c_str(), L"", L"", command));
    return result > 32;
}

} // namespace tellwisp
