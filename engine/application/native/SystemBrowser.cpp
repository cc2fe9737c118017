#include "engine/application/SystemBrowser.h"

#include "engine/log/LogService.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace engine {

void OpenInSystemBrowser(const std::string& address, LogService& log) {
    std::string program = "xdg-open";
    std::string argument = address;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        log.Write(LogType::Error, LogOption::None,
                  std::string("Could not open the address in the browser: ") + std::strerror(error));
        return;
    }
    // xdg-open hands the address over and ends; wait for it so that no zombie stays.
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace engine
