#pragma once

#include <functional>

class QQmlEngine;

// Runs the whole client: prepares the toolkit, builds the root view and runs the event loop.
// Returns the process exit code.
// `prepareEngine` installs what the engine needs before the first view (the image cache).
int runVelmora(int argc, char **argv, const std::function<void(QQmlEngine &)> &prepareEngine);
