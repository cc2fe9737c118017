/*
 * Gathers the application's identifier, version, device identifier and version code. The device
 * identifier comes from a replaceable source and is cached. AutoSetup copies the facts once, so
 * the source must be set before it runs.
 */
#include "framework/app/ApplicationInfo.h"

#include "base/Exceptions.h"
#include "engine/application/Application.h"
#include "engine/log/Debug.h"
#include "framework/app/IContext.h"
#include "framework/app/PlayerSettingsData.h"

namespace Quellix {
namespace {

struct Identity {
    UserIdentity::NativeSource source;
    std::string cached;
};

Identity& TheIdentity() {
    static Identity identity;
    return identity;
}

}  // namespace

bool BuildInfo::IsDebugBuild() { return engine::Debug::isDebugBuild(); }

// An empty answer is not cached, so the next call asks the source again. Without a source the
// result is empty.
const std::string& UserIdentity::UniqueIdentifier() {
    Identity& identity = TheIdentity();
    if (identity.cached.empty() && identity.source) identity.cached = identity.source();
    return identity.cached;
}

// Replaces source and cache together, so an identifier from the old source cannot outlive it.
void UserIdentity::SetNativeSource(NativeSource source) { TheIdentity() = Identity{std::move(source), {}}; }

void ApplicationInfo::AutoSetup() {
    appName_ = engine::Application::identifier();
    version_ = engine::Application::version();
    try {
        udid_ = UserIdentity::UniqueIdentifier();
    } catch (const std::exception& error) {
        // A failed read leaves the identifier empty and the setup goes on to the version code.
        udid_.clear();
        engine::Debug::LogError("The device identifier could not be read: " + base::DescribeException(error));
    }
    const IContext* const context = GlobalContext::Get();
    const PlayerSettingsData* const settings = context != nullptr ? context->PlayerSettings() : nullptr;
    // Zero stands for a missing context or missing settings.
    versionCode_ = settings != nullptr ? settings->VersionCode : 0;
}

}  // namespace Quellix
