#pragma once
// Opens an address in the desktop's browser (xdg-open), as its own process
// with the address as its one argument: no shell sees it; in the page, in a
// new tab of the page's browser. Failures are logged. The windowed program
// installs it as the application's URL opener.

#include <string>

namespace engine {

class LogService;

void OpenInSystemBrowser(const std::string& address, LogService& log);

}  // namespace engine
