#pragma once
// The process signals the desktop build answers: SIGUSR1 is the debug
// trigger of the low-memory notification; SIGINT and SIGTERM ask the frame
// loop to quit after the current frame.

namespace vornak::app {

void InstallSignalHandlers();
// True once SIGINT or SIGTERM arrived.
bool QuitSignalled();

}  // namespace vornak::app
