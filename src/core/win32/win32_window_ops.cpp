/*
 * Wraps the Win32 calls the placement code needs, taking the handle as void* so that callers need
 * no windows.h. The reading calls report failure by returning false and leave the output
 * untouched; the moving calls return nothing.
 */
#include "win32_window_ops.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

bool velmora_window_bounds(void *hwnd, VelmoraRect *out)
{
    RECT rect;
    if (!hwnd || !GetWindowRect(static_cast<HWND>(hwnd), &rect))
        return false;
    *out = {rect.left, rect.top, rect.right, rect.bottom};
    return true;
}

bool velmora_touches_monitor(long left, long top, long right, long bottom)
{
    const RECT rect{left, top, right, bottom};
    // With MONITOR_DEFAULTTONULL the call returns null, not the nearest monitor, when the
    // rectangle misses every display.
    return MonitorFromRect(&rect, MONITOR_DEFAULTTONULL) != nullptr;
}

bool velmora_primary_work_area(VelmoraRect *out)
{
    RECT rect;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0))
        return false;
    *out = {rect.left, rect.top, rect.right, rect.bottom};
    return true;
}

void velmora_move_window(void *hwnd, int x, int y)
{
    SetWindowPos(static_cast<HWND>(hwnd), nullptr, x, y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void velmora_place_window(void *hwnd, int x, int y, int width, int height)
{
    SetWindowPos(static_cast<HWND>(hwnd), nullptr, x, y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
