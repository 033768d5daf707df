#include "logging.h"

// Requests are logged (method and path only) when debug lines of the area are turned on.
Q_LOGGING_CATEGORY(lcApi, "velmora.api", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSession, "velmora.session")
Q_LOGGING_CATEGORY(lcRouter, "velmora.router")
Q_LOGGING_CATEGORY(lcStore, "velmora.store")
Q_LOGGING_CATEGORY(lcPush, "velmora.push")
Q_LOGGING_CATEGORY(lcTheme, "velmora.theme")
Q_LOGGING_CATEGORY(lcUi, "velmora.ui")
Q_LOGGING_CATEGORY(lcStartup, "velmora.startup")
Q_LOGGING_CATEGORY(lcDesktop, "velmora.desktop")
