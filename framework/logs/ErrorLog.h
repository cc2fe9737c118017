#pragma once
// The error log: each distinct description once per run, with the device's
// standard facts added to the caller's pairs ("udid", "version",
// "systemVersion", "deviceModel", "timeSinceSessionStart"), flattened as
// "key=value; " pairs. Before Init a description is still recorded (and
// logged as a warning) but nothing is sent. Main thread only.

#include "base/Dictionary.h"
#include "engine/object/Ref.h"
#include "framework/logs/ErrorLogInternal.h"
#include "framework/networking/Service.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Quellix {

using ErrorInfoMap = base::Dictionary<std::string, std::string>;

class ErrorLog {
public:
    static void Init(engine::Ref<Service> service, bool sendReports);
    // Reports unless the description was reported before in this run; a
    // given map gets the standard pairs added (or replaced).
    static void LogError(const std::string& description, ErrorInfoMap* additionalInfo = nullptr);
    static void LogErrorImpl(const std::string& description, const std::string& additionalInfo);

    static ErrorLogInternal* Logger() { return _Logger.get(); }
    // The end of the run (and of a test's engine): the logger goes, the run's descriptions are forgotten.
    static void Shutdown();

private:
    static inline std::unique_ptr<ErrorLogInternal> _Logger;
    static inline ErrorInfoMap _ErrorDictionary;
    static inline std::unordered_set<std::string> _ErrorCache;
};

}  // namespace Quellix
