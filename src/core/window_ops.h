#pragma once

#include "window_placement.h"

#include <memory>

class QWindow;

// The placement operations on the main window: Win32 calls on its native handle on Windows,
// its frame geometry and the QScreen work areas elsewhere. Nothing when the window has no
// native handle yet.
std::unique_ptr<placement::WindowOps> windowOpsFor(QWindow *window);
