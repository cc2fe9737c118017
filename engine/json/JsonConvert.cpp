#include "engine/json/JsonConvert.h"

#include <mutex>

namespace engine::json {
namespace {

// The one process-wide settings object. Readers take a copy under the lock,
// so a change (the core library's pretty-print switch) never races a call
// on another thread.
std::mutex& DefaultsLock() {
    static std::mutex lock;
    return lock;
}
JsonSerializerSettings& Defaults() {
    static JsonSerializerSettings settings;
    return settings;
}

}  // namespace

JsonSerializerSettings JsonConvert::DefaultSettings() {
    const std::lock_guard guard(DefaultsLock());
    return Defaults();
}

void JsonConvert::SetDefaultSettings(const JsonSerializerSettings& settings) {
    const std::lock_guard guard(DefaultsLock());
    Defaults() = settings;
}

void JsonConvert::UpdateDefaultSettings(const std::function<void(JsonSerializerSettings&)>& change) {
    const std::lock_guard guard(DefaultsLock());
    change(Defaults());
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
