/*
 * Wraps the Win32 calls the desktop host needs behind plain C++ types: attaching a console,
 * entering a COM apartment, turning the wide command line into UTF-8 arguments, and setting DWM
 * window attributes. utf8FromWide converts each argument for commandLineArguments, and
 * readAppsUseLightTheme supplies the value that applyTitleBarTheme turns into the dark-mode
 * attribute. That attribute goes to DwmSetWindowAttribute unless a function pointer is passed in.
 * Each successful initComApartment is paired by the caller with one uninitCom.
 */
#include "host_win32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <dwmapi.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace host {

void attachConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // With no parent console, a new one is opened only under a debugger; the short-circuit keeps
    // AllocConsole from running otherwise.
    if (!IsDebuggerPresent() || !AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    // The C++ streams follow the reopened C streams.
    std::ios::sync_with_stdio();
    std::cout.clear();
    std::cerr.clear();
}

bool initComApartment()
{
    return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void uninitCom()
{
    CoUninitialize();
}

std::string utf8FromWide(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    // With a length of -1 and no buffer, this call only measures the size, counting the
    // terminating zero.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0,
                                         nullptr, nullptr);
    // A result of 0 means conversion failed, which WC_ERR_INVALID_CHARS causes on a lone
    // surrogate; 1 is the terminator alone, meaning empty text.
    if (size <= 1)
        return {};
    std::string utf8(size_t(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, utf8.data(), size, nullptr,
                            nullptr)
        != size)
        return {};
    // For L"ab" the size is 3, and the string is cut back to 2 bytes.
    utf8.resize(size_t(size) - 1); // the terminating zero
    return utf8;
}

std::vector<std::string> commandLineArguments(const wchar_t *commandLine)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t **argv = CommandLineToArgvW(commandLine, &count);
    if (!argv)
        return arguments;
    // Index 0 is the program name, which the caller supplies separately.
    for (int i = 1; i < count; ++i)
        arguments.push_back(utf8FromWide(argv[i]));
    // CommandLineToArgvW allocates the array as a single block that LocalFree releases.
    LocalFree(argv);
    return arguments;
}

bool readAppsUseLightTheme(unsigned long *value)
{
    DWORD data = 0;
    DWORD size = sizeof data;
    const LSTATUS status = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &data, &size);
    if (status != ERROR_SUCCESS)
        return false;
    *value = data;
    return true;
}

namespace {
long systemSetAttribute(void *hwnd, unsigned long attribute, const void *value, unsigned long size)
{
    return DwmSetWindowAttribute(static_cast<HWND>(hwnd), attribute, value, size);
}
} // namespace

void applyTitleBarTheme(void *hwnd, DwmSetAttribute setAttribute)
{
    unsigned long light = 0;
    if (!readAppsUseLightTheme(&light))
        return;
    // Only 0 selects dark; any other value of the setting, such as 1, leaves the title bar light.
    const BOOL dark = light == 0 ? TRUE : FALSE;
    (setAttribute ? setAttribute : systemSetAttribute)(hwnd, darkModeAttribute, &dark, sizeof dark);
}

void cloak(void *hwnd, bool cloaked)
{
    const BOOL value = cloaked ? TRUE : FALSE;
    DwmSetWindowAttribute(static_cast<HWND>(hwnd), cloakAttribute, &value, sizeof value);
}

} // namespace host
