// The Windows parts against the real Win32 API: cross-compiled with mingw-w64 and run under
// Wine on a virtual X display. Plain C++: prints each failed check and ends with 1 if any failed.
#include "core/win32/win32_identity.h"
#include "core/win32/win32_ops.h"
#include "core/win32/win32_window_ops.h"
#include "core/window_placement.h"
#include "win32/host_win32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Counts the failed CHECKs; main turns it into the exit code.
int failures = 0;

// Prints the failing condition with its file and line and then carries on, so one run reports
// every failure. The do/while makes the macro a single statement, safe inside an unbraced if.
#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, #condition);                       \
            ++failures;                                                                            \
        }                                                                                          \
    } while (false)

// Lets char8_t literals be compared against the std::string values returned by the host functions.
std::string utf8(const char8_t *text)
{
    return reinterpret_cast<const char *>(text);
}

// Sizes the window receives; the first one is bent by `bend` pixels, as a move onto a monitor
// with another scaling does.
int bend = 0;
// Sizes from WM_WINDOWPOSCHANGING in order. Tests clear it before a restore and then count how
// many sizes were asked for.
std::vector<SIZE> sizesAsked;

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING) {
        auto *pos = reinterpret_cast<WINDOWPOS *>(lParam);
        // Only changes that set a size are recorded and bent. bend is cleared after the first one,
        // so a second place lands exactly.
        if (!(pos->flags & SWP_NOSIZE)) {
            sizesAsked.push_back({pos->cx, pos->cy});
            pos->cx += bend;
            pos->cy += bend;
            bend = 0;
        }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Dispatches messages for `ms` milliseconds, sleeping 5 ms between rounds, so that the window
// handles the moves and sizes asked in the meantime.
void pump(int ms)
{
    const DWORD end = GetTickCount() + DWORD(ms);
    while (GetTickCount() < end) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

void runRestore(Win32Ops &ops, std::optional<placement::Rect> saved)
{
    placement::RestoreSequence sequence(ops, saved);
    // Each pause the sequence returns is spent pumping messages, so the next step sees the bounds
    // that actually landed.
    while (const auto pause = sequence.step())
        pump(*pause);
}

HWND createWindow()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VELMORA_TEST_WINDOW";
    RegisterClassW(&windowClass);
    // The window starts at 1250 × 900 and is shown and pumped before being returned, so that its
    // bounds can be read.
    HWND hwnd = CreateWindowExW(0, L"VELMORA_TEST_WINDOW", L"Вельмора", WS_OVERLAPPEDWINDOW, 10, 10,
                                1250, 900, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    pump(50);
    return hwnd;
}

void testScreens()
{
    VelmoraRect area{};
    CHECK(velmora_primary_work_area(&area));
    CHECK(area.right - area.left > 0 && area.bottom - area.top > 0);
    CHECK(area.right - area.left <= GetSystemMetrics(SM_CXSCREEN));
    // A rectangle 10 px inside the work area touches the monitor.
    CHECK(velmora_touches_monitor(area.left + 10, area.top + 10, area.left + 200, area.top + 200));
    // This rectangle starts one pixel inside the right edge and goes far beyond it. It still
    // touches.
    CHECK(velmora_touches_monitor(area.right - 1, area.top, area.right + 1000, area.top + 100));
    CHECK(!velmora_touches_monitor(40000, 40000, 41000, 41000));
    CHECK(!velmora_touches_monitor(-50000, 0, -49000, 700));
}

void testPlacement()
{
    HWND hwnd = createWindow();
    CHECK(hwnd != nullptr);
    Win32Ops ops(hwnd);
    const auto area = ops.primaryWorkArea();
    CHECK(area.has_value());

    // Saved bounds on the screen are applied exactly.
    runRestore(ops, placement::Rect{100, 80, 700, 680});
    // The saved 600 × 600 at (100, 80) is on screen, so it is applied exactly.
    auto bounds = ops.bounds();
    CHECK(bounds && bounds->left == 100 && bounds->top == 80 && bounds->width() == 600
          && bounds->height() == 600);

    // Off every screen: centred on the primary work area, at the current size clamped.
    runRestore(ops, placement::Rect{40000, 40000, 41000, 40700});
    // The expected result comes from placement::centred with the 600 × 600 size left by the
    // previous restore, so it holds on whatever work area the display has.
    const auto expected = placement::centred(*area, placement::Rect{0, 0, 600, 600});
    bounds = ops.bounds();
    CHECK(expected && bounds);
    if (expected && bounds) {
        CHECK(bounds->left == expected->x && bounds->top == expected->y);
        CHECK(bounds->width() == expected->width && bounds->height() == expected->height);
    }

    // The first size lands 10 px off: it is asked for a second time.
    sizesAsked.clear();
    bend = 10;
    runRestore(ops, placement::Rect{50, 60, 650, 660});
    // The first size lands 610 × 610; that is more than 4 px off, so the sequence asks a second
    // time.
    CHECK(sizesAsked.size() == 2);
    bounds = ops.bounds();
    CHECK(bounds && bounds->width() == 600 && bounds->height() == 600);

    // 3 px off is left as it is.
    sizesAsked.clear();
    bend = 3;
    runRestore(ops, placement::Rect{50, 60, 750, 660});
    CHECK(sizesAsked.size() == 1);
    bounds = ops.bounds();
    // A 700 wide window landed at 703. That is within 4 px, so it is accepted and not asked again.
    CHECK(bounds && bounds->width() == 703);

    DestroyWindow(hwnd);
    VelmoraRect none{};
    // Bounds of a destroyed window, or of a null handle, cannot be read.
    CHECK(!velmora_window_bounds(hwnd, &none));
    CHECK(!velmora_window_bounds(nullptr, &none));
}

// What the last call to the attribute setter received. value starts at −1, so a call that never
// happened can be told apart from FALSE or TRUE.
struct AttributeCall
{
    unsigned long attribute = 0;
    unsigned long size = 0;
    BOOL value = -1;
    int count = 0;
};
AttributeCall lastCall;

// Stands in as the setter passed to applyTitleBarTheme. It reads the value as a BOOL, which is why
// the checks also require a size of 4. It returns 0.
long recordAttribute(void *, unsigned long attribute, const void *value, unsigned long size)
{
    lastCall.attribute = attribute;
    lastCall.size = size;
    lastCall.value = *static_cast<const BOOL *>(value);
    ++lastCall.count;
    return 0;
}

// Writes AppsUseLightTheme as a DWORD, or deletes it when given null.
void setLightTheme(const DWORD *value)
{
    const wchar_t *key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    if (value) {
        CHECK(RegSetKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme", REG_DWORD, value,
                              sizeof *value)
              == ERROR_SUCCESS);
    } else {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"AppsUseLightTheme");
    }
}

void testTitleBarTheme()
{
    HWND hwnd = createWindow();
    const DWORD dark = 0;
    const DWORD light = 1;
    // 7 is neither 0 nor 1, so a read that does not write cannot pass.
    unsigned long read = 7;

    setLightTheme(&dark);
    CHECK(host::readAppsUseLightTheme(&read) && read == 0);
    lastCall = {};
    host::applyTitleBarTheme(hwnd, recordAttribute);
    // A stored 0 (dark apps) leads to exactly one call with TRUE.
    CHECK(lastCall.count == 1 && lastCall.attribute == 20 && lastCall.size == 4
          && lastCall.value == TRUE);

    setLightTheme(&light);
    CHECK(host::readAppsUseLightTheme(&read) && read == 1);
    lastCall = {};
    host::applyTitleBarTheme(hwnd, recordAttribute);
    CHECK(lastCall.count == 1 && lastCall.value == FALSE);

    // A value of another type is not read; nothing is changed.
    const wchar_t *text = L"0";
    // A REG_SZ of 4 bytes: "0" and its terminator as two wide characters.
    RegSetKeyValueW(HKEY_CURRENT_USER,
                    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                    L"AppsUseLightTheme", REG_SZ, text, 4);
    // A value of the wrong type and a missing value both fail to read, and then applyTitleBarTheme
    // makes no call.
    CHECK(!host::readAppsUseLightTheme(&read));
    setLightTheme(nullptr);
    CHECK(!host::readAppsUseLightTheme(&read));
    lastCall = {};
    host::applyTitleBarTheme(hwnd, recordAttribute);
    CHECK(lastCall.count == 0);

    // The real DWM call with the real window does not fail the program.
    setLightTheme(&dark);
    // This overload makes the real call on a live window; it is only required to return.
    host::applyTitleBarTheme(hwnd);
    host::cloak(hwnd, true);
    host::cloak(hwnd, false);
    DestroyWindow(hwnd);
}

void testArguments()
{
    const auto arguments
        = host::commandLineArguments(L"\"C:\\Program Files\\Вельмора\\velmora.exe\" --открыть "
                                     L"\"два слова\" Вельмора \"\"");
    const std::vector<std::string> expected{utf8(u8"--открыть"), utf8(u8"два слова"),
                                            utf8(u8"Вельмора"), ""};
    CHECK(arguments == expected);

    // A lone surrogate cannot be converted: that argument becomes empty, the others stay.
    const wchar_t broken[] = {L'p', L' ', 0xD800, L'x', L' ', L'o', L'k', 0};
    const auto withBroken = host::commandLineArguments(broken);
    CHECK(withBroken.size() == 2 && withBroken[0].empty() && withBroken[1] == "ok");
    CHECK(host::commandLineArguments(L"velmora.exe").empty());
    CHECK(host::utf8FromWide(L"Вельмора") == utf8(u8"Вельмора"));
}

// Reads a string from the version block under its first translation, formatted as four hex digits
// of language and four of code page. It returns a marker instead when the translation or the name
// is missing, so the check shows what was absent.
std::wstring versionString(const std::vector<char> &block, const wchar_t *name)
{
    struct Translation
    {
        WORD language;
        WORD codePage;
    } *translations = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translations), &size)
        || size < sizeof(Translation))
        return L"<no translation>";
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations[0].language,
             translations[0].codePage, name);
    wchar_t *value = nullptr;
    if (!VerQueryValueW(block.data(), path, reinterpret_cast<void **>(&value), &size))
        return L"<missing>";
    return value;
}

void testResources()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const DWORD size = GetFileVersionInfoSizeW(self, nullptr);
    CHECK(size > 0);
    std::vector<char> block(size);
    CHECK(GetFileVersionInfoW(self, 0, size, block.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT fixedSize = 0;
    CHECK(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize));
    if (fixed) {
        CHECK(fixed->dwFileVersionMS == MAKELONG(0, 1) && fixed->dwFileVersionLS == MAKELONG(1, 0));
        CHECK(fixed->dwProductVersionMS == MAKELONG(0, 1)
              && fixed->dwProductVersionLS == MAKELONG(1, 0));
    }
    for (const wchar_t *name : {L"FileDescription", L"InternalName", L"ProductName"})
        CHECK(versionString(block, name) == L"Вельмора");
    CHECK(versionString(block, L"FileVersion") == L"1.0.0+1");
    CHECK(versionString(block, L"ProductVersion") == L"1.0.0+1");
    CHECK(versionString(block, L"OriginalFilename") == L"velmora.exe");

    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_ICON, 0, 0, 0));
    CHECK(icon != nullptr);
    // The icon group holds one image: 256 × 256, 32 bits per pixel.
    HRSRC group = FindResourceW(nullptr, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14));
    CHECK(group != nullptr);
    if (group) {
        const auto *dir = static_cast<const BYTE *>(LockResource(LoadResource(nullptr, group)));
        // In the icon group directory, the count WORD sits at offset 4, after two WORDs, and the
        // entries start at 6.
        const WORD count = *reinterpret_cast<const WORD *>(dir + 4);
        CHECK(count == 1);
        const BYTE *entry = dir + 6;
        CHECK(entry[0] == 0 && entry[1] == 0); // 0 stands for 256
        // The bit count is the WORD at offset 6 of the entry.
        CHECK(*reinterpret_cast<const WORD *>(entry + 6) == 32);
    }

    HRSRC manifest = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    CHECK(manifest != nullptr);
    if (manifest) {
        const char *text = static_cast<const char *>(LockResource(LoadResource(nullptr, manifest)));
        // The resource has no terminator, so the string is built from its size.
        const std::string xml(text, SizeofResource(nullptr, manifest));
        CHECK(xml.find("level=\"asInvoker\" uiAccess=\"false\"") != std::string::npos);
        CHECK(xml.find(">PerMonitorV2</dpiAwareness>") != std::string::npos);
        CHECK(xml.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>")
              != std::string::npos);
        CHECK(xml.rfind("</assembly>") != std::string::npos);
    }
}

// The single-instance pipe is the user's own: another user's name is another pipe, so a program
// of theirs cannot answer ours.
void testInstanceName()
{
    const std::wstring sid = velmora_user_sid();
    // The SID is in string form, so it starts with "S-1-".
    CHECK(sid.rfind(L"S-1-", 0) == 0);
    const std::wstring mine = velmora_instance_name(L"velmora_test", sid);
    const std::wstring theirs = velmora_instance_name(L"velmora_test", L"S-1-5-21-1-2-3-1001");
    // The pipe name is the prefix, a hyphen and the user's SID, so each user has a separate name.
    CHECK(mine == L"velmora_test-" + sid);
    CHECK(mine != theirs);

    // Their instance listens; a start of ours looks for its own pipe and finds none.
    const std::wstring theirPipe = L"\\\\.\\pipe\\" + theirs;
    HANDLE server = CreateNamedPipeW(theirPipe.c_str(), PIPE_ACCESS_DUPLEX,
                                     PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    CHECK(server != INVALID_HANDLE_VALUE);
    const std::wstring myPipe = L"\\\\.\\pipe\\" + mine;
    HANDLE mineOpened = CreateFileW(myPipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    // Opening our own name finds no pipe, even though a pipe with the other name is listening.
    CHECK(mineOpened == INVALID_HANDLE_VALUE);
    CHECK(GetLastError() == ERROR_FILE_NOT_FOUND);
    // Their own name still reaches them.
    HANDLE theirsOpened = CreateFileW(theirPipe.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    CHECK(theirsOpened != INVALID_HANDLE_VALUE);
    if (theirsOpened != INVALID_HANDLE_VALUE)
        CloseHandle(theirsOpened);
    if (server != INVALID_HANDLE_VALUE)
        CloseHandle(server);
}

} // namespace

int main()
{
    // COM is initialised once for every test and released only after the last one.
    CHECK(host::initComApartment());
    testScreens();
    testPlacement();
    testTitleBarTheme();
    testArguments();
    testResources();
    testInstanceName();
    host::uninitCom();
    std::printf("%s: %d failed\n", failures ? "FAIL" : "PASS", failures);
    // Returns 1 when any CHECK failed, and 0 otherwise.
    return failures ? 1 : 0;
}
