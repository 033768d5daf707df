#pragma once

// Runs the whole client: prepares the toolkit, builds the root view and runs the event loop.
// Returns the process exit code.
int runVelmora(int argc, char **argv);
