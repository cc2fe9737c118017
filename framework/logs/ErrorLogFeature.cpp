/*
 * Starts the error log on the Android service, and on destruction shuts it down only if Setup ran.
 */
#include "framework/logs/ErrorLogFeature.h"

#include "framework/logs/ErrorLog.h"

namespace Quellix {

void ErrorLogFeature::Setup(IContext&) {
    ErrorLog::Init(SubmitErrorLogServiceAndroid, SendReports());
    setUp_ = true;
}

void ErrorLogFeature::OnDestroy() {
    if (setUp_) ErrorLog::Shutdown();
}

}  // namespace Quellix
