/*
 * Builds the crash log from the feature's settings, with the Android service as its target, and
 * owns it.
 */
#include "framework/logs/CrashLoggerFeature.h"

namespace Quellix::CrashLogger {

void CrashLoggerFeature::Setup(IContext&) {
    _CrashLogger =
        std::make_unique<CrashLoggerInternal>(SubmitCrashLogServiceAndroid, SendReports(), SuppressedLogMessages);
}

}  // namespace Quellix::CrashLogger
