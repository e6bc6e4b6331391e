#include "platform/UserSecurity.h"
#include "platform/WindowsApi.h"

#include <vector>
// sddl.h needs the declarations of windows.h.
#include <sddl.h>

namespace tellwisp {

namespace {

// A security identifier of our process's token, in its text form, or empty. TokenUser and
// TokenIntegrityLevel both give a structure that starts with the SID and its attributes.
std::wstring TokenSid(TOKEN_INFORMATION_CLASS kind)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    std::wstring sid;
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size >= sizeof(SID_AND_ATTRIBUTES) &&
        GetTokenInformation(token, kind, buffer.data(), size, &size)) {
        LPWSTR text = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<SID_AND_ATTRIBUTES*>(buffer.data())->Sid,
                                   &text)) {
            sid = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return sid;
}

} // namespace

std::wstring CurrentUserSid()
{
    return TokenSid(TokenUser);
}

std::wstring CurrentIntegritySid()
{
    return TokenSid(TokenIntegrityLevel);
}

} // namespace tellwisp
