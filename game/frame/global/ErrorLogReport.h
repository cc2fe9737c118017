#pragma once
// Where the game reports an error to the framework's error log (the save
// file's hash check does). Until the error log gives its handler, a report
// is logged as a warning tagged "ErrorLog", as the error log itself does
// before it is set up. Kept per engine. Main thread.

#include <functional>
#include <string>
#include <string_view>

namespace Vornak::Global {

class ErrorLogReport {
public:
    ErrorLogReport() = delete;

    using Handler = std::function<void(const std::string& description)>;
    // None goes back to the warning.
    static void SetHandler(Handler handler);
    static void LogError(std::string_view description);
};

}  // namespace Vornak::Global
