#pragma once
// One record of a JSON-backed tuning asset, parsed from its text with the
// JSON package's process-wide defaults. The record types of the simulation
// and the ability system are only declared here (TuningRecords.h); their
// owner registers how each is read (Register<T>(), where T is complete) when
// its layer loads. Until then a text is still parsed, so that a malformed
// one fails, and the record reads as its default.
//
//   TuningRecord<AgilityAbilityData> agility;      // T may be incomplete here
//   agility.Parse(text);
//   AgilityAbilityData data = agility.Value();      // where T is complete
//
// Readers are registered at load time on the main thread; records are
// values: Value copies the record out.

#include "engine/json/JsonConvert.h"

#include <memory>
#include <string_view>
#include <utility>

namespace Vornak::Global {

template <class T>
class TuningRecord {
public:
    using Reader = std::shared_ptr<const void> (*)(std::string_view text);

    // How T is read from its text; needs T's definition.
    template <class R = T>
    static void Register() {
        reader_ = [](std::string_view text) -> std::shared_ptr<const void> {
            return std::make_shared<const R>(engine::json::JsonConvert::DeserializeObject<R>(text));
        };
    }
    static bool IsRegistered() { return reader_ != nullptr; }

    // Replaces the record; a malformed text raises the reader's error and keeps the old one.
    void Parse(std::string_view text) {
        if (reader_ != nullptr) {
            record_ = reader_(text);
        } else {
            static_cast<void>(engine::json::JsonConvert::Parse(text));
            record_.reset();
        }
    }

    // The record, or a default one before it was parsed.
    template <class R = T>
    R Value() const {
        return record_ ? *static_cast<const R*>(record_.get()) : R{};
    }
    template <class R = T>
    void SetValue(R value) {
        record_ = std::make_shared<const R>(std::move(value));
    }

private:
    static inline Reader reader_ = nullptr;
    std::shared_ptr<const void> record_;
};

}  // namespace Vornak::Global
