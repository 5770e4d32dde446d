// The program's start function.
#pragma once

namespace zorvane {

// Starts the desktop program: builds the configuration on its own large-stack thread, sets up
// the components, hands this launch to an already running instance or opens the main window,
// and runs the event loop. Returns the process exit status once the program ends: 0 when the
// window was closed (or the launch was handed over), 101 after a fatal start-up failure.
int run();

}  // namespace zorvane
