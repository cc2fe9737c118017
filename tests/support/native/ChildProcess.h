#pragma once
// A helper process for tests (an outside peer such as a server written in
// another language): started with its standard output on a pipe, ended with
// SIGTERM and reaped when the object goes.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine::testing {

class ChildProcess {
public:
    // Throws std::runtime_error when the program cannot be started.
    explicit ChildProcess(std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its standard output, or none after the limit or at its end.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
    // Sends a signal (SIGKILL to end it as a kill would).
    void Signal(int signal);
    // Waits for its end and reaps it: the wait status (see waitpid).
    int Wait();

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace engine::testing
