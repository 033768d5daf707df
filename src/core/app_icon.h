#pragma once

#include <QIcon>

// The application's icon for the window, the taskbar and the tray, made once. Each of its sizes
// is read from the resources the first time something draws it at that size: a start that
// shows no tray and no window decoration reads none of them.
QIcon appIcon();
