/*
 * Chooses the configuration object, fills it from JSON and then publishes it. Init gets the object
 * from MakeInstance or takes the asset itself, LoadConfig overwrites it, and LocalConfig receives
 * it last. VerifyVersion picks between cache and default text by calling back before it returns,
 * so the try block in LoadConfig covers the file work too.
 */
#include "framework/config/LocalConfigFeature.h"

#include "base/Exceptions.h"
#include "engine/runtime/Engine.h"
#include "framework/ambit/Log.h"
#include "framework/app/ApplicationInfo.h"
#include "framework/config/LocalConfig.h"
#include "framework/files/FileUtils.h"
#include "framework/files/ObjectSerializer.h"
#include "framework/files/Paths.h"
#include "framework/files/UserDefaults.h"

namespace Quellix {

// Throws before LocalConfig is touched when there is no object to fill; FeatureList::Init logs
// that and goes on with the next feature.
IFeature& LocalConfigFeature::Init(IContext&) {
    _Instance = UseNewInstance ? MakeInstance() : Config;
    if (!_Instance)
        throw base::InvalidOperationException("The local configuration feature has no configuration asset.");
    LoadConfig();
    LocalConfig::SetConfig(_Instance);
    return *this;
}

engine::Ref<AppConfig> LocalConfigFeature::MakeInstance() const {
    if (!Config) return {};
    const AppConfig& original = *Config;
    engine::ResourceStore& store = engine::Engine::Current().resources();
    const engine::DataAssetTypes::Entry* const type = store.types().Of(original);
    if (type == nullptr) {
        // Only a plain AppConfig can be made without a registered type. For a derived one, falling
        // through would give a base object without the derived fields, so it throws instead.
        if (typeid(original) != typeid(AppConfig)) {
            throw base::InvalidOperationException("The configuration '" + original.name() +
                                                  "' is of a type that is not registered.");
        }
        return engine::ScriptableObject::CreateInstance<AppConfig>();
    }
    std::unique_ptr<engine::ScriptableObject> made = type->make();
    // The typed pointer is taken before the move below empties `made`. If the cast fails, `made`
    // destroys the object on return and Init throws on the empty result.
    auto* const config = dynamic_cast<AppConfig*>(made.get());
    if (config == nullptr) return {};
    store.Adopt(std::move(made));
    return engine::Ref<AppConfig>(config);
}

// Example: with "1.0" stored and "1.1" running, the default is applied and the cache deleted. On
// the next start "1.1" matches and the cache is read; if there is none, the failure is logged and
// the default applied. A failing default is only a warning too, so Init still publishes the
// object.
void LocalConfigFeature::LoadConfig() {
    try {
        VerifyVersion([this](bool matched) {
            if (matched) {
                ObjectDeserializer::OverwriteAsset(ObjectDeserializer::ReadFile(Paths::ConfigCachePath()), *_Instance);
            } else {
                ApplyDefaultConfig();
                DeleteCache();
            }
        });
    } catch (const std::exception& error) {
        Log::Warning(ToString(), error.what());
        try {
            ApplyDefaultConfig();
        } catch (const std::exception& defaultError) {
            Log::Warning(ToString(), defaultError.what());
        }
    }
}

void LocalConfigFeature::VerifyVersion(const std::function<void(bool)>& callback) {
    const std::string& version = ApplicationInfo::Version();
    const bool matched = Ambit::UserDefaults::GetString(APP_VERSION_PLAYER_PREFS_KEY, "") == version;
    if (!matched) {
        // Stored before the callback runs, so a failure while applying the default does not make
        // the next start see a new version again.
        Ambit::UserDefaults::SetString(APP_VERSION_PLAYER_PREFS_KEY, version);
        Ambit::UserDefaults::Save();
    }
    callback(matched);
}

void LocalConfigFeature::ApplyDefaultConfig() {
    if (DefaultConfigData) ObjectDeserializer::OverwriteAsset(DefaultConfigData->text(), *_Instance);
}

void LocalConfigFeature::DeleteCache() {
    const std::string cache = Paths::ConfigCachePath();
    if (!FileUtils::IsFileExist(cache)) return;
    FileUtils::Delete(cache, [this](bool deleted, const std::exception_ptr& error) {
        if (!deleted && error) Log::Warning(ToString(), base::DescribeException(error));
    });
}

}  // namespace Quellix
