#include "engine/application/SystemBrowser.h"

#include "engine/log/LogService.h"

#include <emscripten/emscripten.h>

// A new tab of the page's own browser, with no hold on this page; the address
// reaches the script as a string argument, never as script text.
// clang-format off
EM_JS(int, vornak_open_in_new_tab, (const char* address), {
    if (typeof window === 'undefined') return 0;
    window.open(UTF8ToString(address), '_blank', 'noopener');
    return 1;
});
// clang-format on

namespace engine {

void OpenInSystemBrowser(const std::string& address, LogService& log) {
    if (vornak_open_in_new_tab(address.c_str()) == 0) {
        log.Write(LogType::Error, LogOption::None, "Could not open the address in the browser: there is no page");
    }
}

}  // namespace engine
