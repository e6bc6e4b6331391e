#include "platform/UrlOpener.h"
#include "platform/WindowsApi.h"

#include <QWidget>

#include <string>
// Needs the declarations of windows.h first.
#include <shellapi.h>

namespace tellwisp {

namespace {

int ShowWindowCommand(ShowCommand show)
{
    switch (show) {
    case ShowCommand::Show:
        return SW_SHOW;
    case ShowCommand::Maximized:
        return SW_SHOWMAXIMIZED;
    case ShowCommand::Normal:
        break;
    }
    return SW_SHOWNORMAL;
}

} // namespace

// The shell's "open" verb, which also carries the show command to the program that opens the
// URL (so that the browser can come up maximized); the owner window parents whatever the shell
// itself shows, such as a choice of program. Values above 32 mean success.
bool OpenUrlOnDesktop(const QString& url, ShowCommand show, QWidget* owner)
{
    const std::wstring target = url.toStdWString();
    const HWND ownerWindow = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(ownerWindow, L"open", target.c_str(), L"", L"", ShowWindowCommand(show)));
    return result > 32;
}

} // namespace tellwisp
