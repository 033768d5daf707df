#pragma once

class QQmlEngine;

// The host's duties towards the main window on Windows: the title bar dark exactly when the
// user's apps are dark (applied at creation and on every colour change), and the window kept
// off the screen until its first frame is drawn.
void installHostWindowDuties(QQmlEngine &engine);
