/*
 * Loads and parses the JSON texts of the three tuning assets by expanding each asset's row list
 * into one ParseRecord call per row. Record types that need it are registered before the first
 * parse, and the first error leaves the method, so later rows are not reached.
 */
#include "game/frame/tuning/TuningJsonAssets.h"

#include "base/Exceptions.h"
#include "game/frame/config/ConfigText.h"

namespace Vornak::Global {
namespace {

template <class T>
void ParseRecord(std::string_view assetField, const std::string& textPath, TuningRecord<T>& record) {
    if (textPath.empty()) {
        throw base::FileNotFoundException("The text asset of '" + std::string(assetField) + "' is not set.");
    }
    const std::string text = Config::LoadConfigText(textPath);
    Config::ParseConfigText(textPath, [&] { record.Parse(text); });
}

// The records of this layer's own types read themselves.
template <class T>
void RegisterKnown() {
    if (!TuningRecord<T>::IsRegistered()) TuningRecord<T>::Register();
}

}  // namespace

// The row of flyJsonConfig becomes ParseRecord("flyJsonConfig", _flyJsonConfig, _FlyConfig), so an
// unset path is reported under the name used in the list.
#define VORNAK_TUNING_PARSE(textField, Property, Record) ParseRecord(#textField, _##textField, _##Property);

void VornakAbilitiesJSONConfig::InitializeJsonData() { VORNAK_ABILITIES_JSON_CONFIG_RECORDS(VORNAK_TUNING_PARSE) }

void VornakCommonJSONConfig::InitializeJsonData() {
#define VORNAK_TUNING_REGISTER(textField, Property, Record) RegisterKnown<Record>();
    VORNAK_COMMON_JSON_CONFIG_RECORDS(VORNAK_TUNING_REGISTER)
#undef VORNAK_TUNING_REGISTER
    VORNAK_COMMON_JSON_CONFIG_RECORDS(VORNAK_TUNING_PARSE)
}

void VornakDataJSONConfig::InitializeJsonData() {
    RegisterKnown<Common::Generators::GeneratorData>();
    VORNAK_DATA_JSON_CONFIG_RECORDS(VORNAK_TUNING_PARSE)
}

// Loads the text by its path at each call and does not depend on InitializeJsonData having run.
std::string VornakDataJSONConfig::GeneratorsDataJson() const { return Config::LoadConfigText(_generatorsDataConfig); }

#undef VORNAK_TUNING_PARSE

}  // namespace Vornak::Global
