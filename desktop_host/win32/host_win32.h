#pragma once

// The Windows host's own duties, without Qt types so that the Linux build cross-compiles them
// with mingw-w64 and runs their tests under Wine.

#include <string>
#include <vector>

namespace host {

// Attaches to the parent's console; without one, opens a console only under a debugger, and
// points the C and C++ standard streams at it. Failures leave the program without a console.
void attachConsole();

// A single-threaded COM apartment for the UI thread; false when COM refused.
bool initComApartment();
void uninitCom();

// The UTF-16 text as UTF-8; empty when it is not valid UTF-16 (a lone surrogate).
std::string utf8FromWide(const wchar_t *text);
// The command line split by CommandLineToArgvW, without the program name, as UTF-8.
std::vector<std::string> commandLineArguments(const wchar_t *commandLine);

// AppsUseLightTheme of the current user; false when it cannot be read as a DWORD.
bool readAppsUseLightTheme(unsigned long *value);

using DwmSetAttribute
    = long (*)(void *hwnd, unsigned long attribute, const void *value, unsigned long size);
// DWMWA_USE_IMMERSIVE_DARK_MODE: dark exactly when AppsUseLightTheme is 0; nothing changes
// when the value cannot be read. `setAttribute` is DwmSetWindowAttribute unless a test
// watches the call.
void applyTitleBarTheme(void *hwnd, DwmSetAttribute setAttribute = nullptr);

// Hides the window's content from the screen until the first frame is drawn (DWMWA_CLOAK),
// without changing its visibility state.
void cloak(void *hwnd, bool cloaked);

inline constexpr unsigned long darkModeAttribute = 20;      // DWMWA_USE_IMMERSIVE_DARK_MODE
inline constexpr unsigned long cloakAttribute = 13;         // DWMWA_CLOAK
inline constexpr unsigned int colorizationChanged = 0x0320; // WM_DWMCOLORIZATIONCOLORCHANGED

} // namespace host
