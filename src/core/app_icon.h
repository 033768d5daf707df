#pragma once

#include <QIcon>
#include <QImage>

// The application's icon for the window, the taskbar and the tray, made once. Each of its sizes
// is read from the resources the first time something draws it at that size: a start that
// shows no tray and no window decoration reads none of them.
QIcon appIcon();

// The icon's own picture of `side` pixels (16, 24, 32, 48, 64, 128 or 256), read from the
// resources; null for any other side.
QImage appIconImage(int side);
