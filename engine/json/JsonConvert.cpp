#include "engine/json/JsonConvert.h"

#include "base/Guarded.h"

namespace engine::json {
namespace {

// The one process-wide settings object. Readers take a copy, so a change
// (the core library's pretty-print switch) never races a call on another
// thread.
base::Guarded<JsonSerializerSettings>& Defaults() {
    static base::Guarded<JsonSerializerSettings> settings;
    return settings;
}

}  // namespace

JsonSerializerSettings JsonConvert::DefaultSettings() { return Defaults().Get(); }

void JsonConvert::SetDefaultSettings(const JsonSerializerSettings& settings) { Defaults().Set(settings); }

void JsonConvert::UpdateDefaultSettings(const std::function<void(JsonSerializerSettings&)>& change) {
    Defaults().Update(change);
}

void JsonConvert::ResetDefaultSettings() { SetDefaultSettings(JsonSerializerSettings{}); }

Node JsonConvert::ParseObject(std::string_view text, const JsonSerializerSettings& settings) {
    auto node = ParseContent(text, settings.maxDepth);
    if (!node || node->is_null()) return nullptr;
    if (!node->is_object()) {
        throw base::JsonException("Error reading JObject from JsonReader. Current JsonReader item is not an object: " +
                                      std::string(StartTokenName(*node)) + ".",
                                  "", 1, 1);
    }
    return std::move(*node);
}

}  // namespace engine::json
