/*
 * Reads the process user's security identifier as text and builds a per-user instance name from
 * it.
 */
#include "win32_identity.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <sddl.h>

#include <vector>

std::wstring velmora_user_sid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    // The call with no buffer only reports the needed size; the size > 0 check below covers a call
    // that left it at zero.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::wstring result;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const auto *user = reinterpret_cast<const TOKEN_USER *>(buffer.data());
        wchar_t *text = nullptr;
        if (ConvertSidToStringSidW(user->User.Sid, &text)) {
            result = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return result;
}

std::wstring velmora_instance_name(const std::wstring &base, const std::wstring &user)
{
    // An empty user, as when the SID cannot be read, gives the base name alone with no trailing
    // dash.
    return user.empty() ? base : base + L"-" + user;
}
