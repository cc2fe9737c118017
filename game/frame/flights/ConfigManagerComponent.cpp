/*
 * Turns a flights payload into new SharedAppConfig values: OnFlightsSuccess copies the current
 * values, the future's work overlays the payload on that copy, and the completion stores the
 * result and notifies observers. An overlay that throws and a failure reported to OnFlightsFail
 * both end as a logged warning and leave the configuration as it was.
 */
#include "game/frame/flights/ConfigManagerComponent.h"

#include "base/Exceptions.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "framework/observing/Variables.h"
#include "framework/threading/Future.h"

#include <exception>
#include <optional>
#include <string>

namespace Vornak::Config {
namespace {

// An exception_ptr can be read only by rethrowing it; what does not derive from std::exception has
// no what() and goes through DescribeException.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return base::DescribeException(error);
    }
}

}  // namespace

engine::Routine ConfigManagerComponent::Initialize() { co_return; }

SharedAppConfigValues ConfigManagerComponent::Overwritten(SharedAppConfigValues values, std::string_view payloadJson) {
    engine::json::JsonUtility::FromJsonOverwrite(payloadJson, values, engine::json::JsonReadMode::Configuration);
    return values;
}

void ConfigManagerComponent::OnFlightsSuccess(engine::Object* arg) {
    const auto* variable = dynamic_cast<const Quellix::ObjectVariable*>(arg);
    if (variable == nullptr || !variable->Value.is_object()) return;

    engine::Ref<SharedAppConfig> config;
    std::optional<SharedAppConfigValues> current;
    // Without a local configuration current stays empty and the work below throws, so the
    // completion logs the case as a flights error.
    if (SharedAppConfig::TryGetLocalConfig(config)) current = config->Values();

    auto future = Quellix::Future<SharedAppConfigValues>::Make();
    future->OnComplete([config](Quellix::IFuture<SharedAppConfigValues>& done) {
        if (done.Error()) {
            engine::Debug::LogWarning(std::string(kFlightsErrorText) + MessageOf(done.Error()));
            return;
        }
        if (!config) return;  // released while the overwrite ran
        config->SetValues(done.Value());
        if (engine::Debug::isDebugBuild()) {
            engine::Debug::Log(std::string(kFlightsCompleteText) + engine::json::JsonUtility::ToJson(*config));
        }
        // Must follow SetValues, so that observers reading the config find the new values.
        config->NotifyObservers();
    });
    future->Process([payload = variable->Value, current]() {
        if (!current) throw base::NullReferenceException(kNoConfigurationText);
        // Text that is not UTF-8 is replaced rather than failing the whole payload.
        return Overwritten(*current, payload.dump(-1, ' ', false, engine::json::Node::error_handler_t::replace));
    });
}

void ConfigManagerComponent::OnFlightsFail(engine::Object* obj) {
    std::string text;
    if (const auto* variable = dynamic_cast<const Quellix::StringVariable*>(obj)) {
        text = variable->ToString();
    } else if (obj != nullptr) {
        // An argument of another type contributes its object name; null leaves the text empty.
        text = obj->name();
    }
    engine::Debug::LogWarning(std::string(kFlightsFailedText) + text);
}

}  // namespace Vornak::Config
