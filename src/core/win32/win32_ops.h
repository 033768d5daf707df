#pragma once

// The Win32 placement routines behind the placement interface. No Qt here, so the Wine tests
// build exactly this adapter with mingw-w64.
#include "core/window_placement.h"
#include "win32_window_ops.h"

// The native routines take plain values; this only adapts the types.
class Win32Ops : public placement::WindowOps
{
public:
    explicit Win32Ops(void *hwnd)
        : m_hwnd(hwnd)
    {}

    std::optional<placement::Rect> bounds() const override
    {
        VelmoraRect r;
        if (!velmora_window_bounds(m_hwnd, &r))
            return std::nullopt;
        return placement::Rect{double(r.left), double(r.top), double(r.right), double(r.bottom)};
    }
    bool touchesMonitor(const placement::Edges &e) const override
    {
        return velmora_touches_monitor(e.left, e.top, e.right, e.bottom) != 0;
    }
    std::optional<placement::Rect> primaryWorkArea() const override
    {
        VelmoraRect r;
        if (!velmora_primary_work_area(&r))
            return std::nullopt;
        return placement::Rect{double(r.left), double(r.top), double(r.right), double(r.bottom)};
    }
    void move(int x, int y) override { velmora_move_window(m_hwnd, x, y); }
    void place(const placement::Placement &p) override
    {
        velmora_place_window(m_hwnd, p.x, p.y, p.width, p.height);
    }

private:
    void *m_hwnd;
};
