#pragma once

// Win32 calls on the main window's native handle for its placement. No Qt types: the Linux
// build cross-compiles these with mingw-w64 and runs them under Wine.

struct VelmoraRect
{
    long left;
    long top;
    long right;
    long bottom;
};

// GetWindowRect of the window; false when there is no window or the call fails.
bool velmora_window_bounds(void *hwnd, VelmoraRect *out);
// MonitorFromRect with MONITOR_DEFAULTTONULL: whether the rectangle touches any monitor.
bool velmora_touches_monitor(long left, long top, long right, long bottom);
// The primary monitor's work area (SPI_GETWORKAREA).
bool velmora_primary_work_area(VelmoraRect *out);
// SetWindowPos moving only (SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE).
void velmora_move_window(void *hwnd, int x, int y);
// SetWindowPos moving and sizing the outer rectangle (SWP_NOZORDER | SWP_NOACTIVATE).
void velmora_place_window(void *hwnd, int x, int y, int width, int height);
