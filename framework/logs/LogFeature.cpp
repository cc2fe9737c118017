/*
 * Picks the report switch by build type, and runs a derived feature's Setup only while the feature
 * is enabled.
 */
#include "framework/logs/LogFeature.h"

#include "framework/app/ApplicationInfo.h"

namespace Quellix {

bool LogFeature::SendReports() const {
    return BuildInfo::IsDebugBuild() ? _SendReportsInDebugMode : _SendReportsInReleaseMode;
}

IFeature& LogFeature::Init(IContext& context) {
    if (IsEnabled()) Setup(context);
    return *this;
}

}  // namespace Quellix
