#pragma once
// The crash log's feature: makes the crash log on its service at Init (when
// enabled), which sends the records already in its folder.

#include "engine/object/Ref.h"
#include "engine/resources/AssetReference.h"
#include "framework/logs/CrashLoggerInternal.h"
#include "framework/logs/LogFeature.h"
#include "framework/networking/Service.h"

#include <memory>
#include <string>
#include <vector>

namespace Quellix::CrashLogger {

class CrashLoggerFeature : public LogFeature {
public:
    engine::Ref<Service> SubmitCrashLogServiceAndroid;
    // Configuration only.
    engine::Ref<Service> SubmitCrashLogServiceIOS;
    std::vector<std::string> SuppressedLogMessages;

    CrashLoggerInternal* CrashLogger() const { return _CrashLogger.get(); }

protected:
    void Setup(IContext& context) override;

private:
    std::unique_ptr<CrashLoggerInternal> _CrashLogger;
};
VORNAK_FIELDS_DERIVED(CrashLoggerFeature, LogFeature, SubmitCrashLogServiceAndroid, SubmitCrashLogServiceIOS,
                      SuppressedLogMessages)

}  // namespace Quellix::CrashLogger
