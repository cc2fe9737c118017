/*
 * Sends dictionary reads to the provider in force and lets a Scope swap the facade's state for a
 * while. The pretty-print flag is held both here and in the package settings, so a change has to
 * go through SetPrettyPrint to reach both. Scopes must end in the reverse order of their making,
 * as each puts back what it found.
 */
#include "core/json/JsonAuthority.h"

namespace Quellix::Ostrel {

bool JsonAuthority::TrySetProvider(JsonProvider provider) {
    if (provider != Provider()) SetProvider(provider);
    return true;
}

void JsonAuthority::SetPrettyPrint(bool pretty) {
    s_PrettyPrint.store(pretty);
    JsonPackageAuthority::SetPrettyPrint(pretty);
}

JsonObjectPtr JsonAuthority::ReadDictionary(std::string_view json) {
    switch (Provider()) {
        case JsonProvider::EngineJson:
            Qonsole::Warn<JsonProvider>(
                "The engine's JSON utility cannot read into a dictionary (\"ReadDictionary\"); using LeanJson.");
            break;
        case JsonProvider::PackageJson: return JsonPackageAuthority::GenericParseObject(json);
        case JsonProvider::None: {
            JsonObjectPtr map = JsonObjMaker(1);
            // This provider parses nothing: the whole text becomes one string member.
            if (map) map->Set("json", std::string(json));
            return map;
        }
        default: break;
    }
    const std::any parsed = LeanJson::Deserialize(json);
    const JsonObjectPtr* map = AsJsonObject(parsed);
    return map != nullptr ? *map : nullptr;
}

JsonAuthority::Scope::Scope(JsonProvider provider, bool prettyPrint, JsonObjMakerFn objMaker, JsonArrMakerFn arrMaker)
    : m_Provider(JsonAuthority::Provider()), m_WasPretty(JsonAuthority::PrettyPrint()) {
    JsonAuthority::SetPrettyPrint(prettyPrint);
    JsonAuthority::TrySetProvider(provider);
    // An empty maker installs nothing, yet the exchange still returns the one in force, so Dispose
    // has a maker to put back.
    m_ObjMaker = JsonMakers::ExchangeObjMaker(std::move(objMaker));
    m_ArrMaker = JsonMakers::ExchangeArrMaker(std::move(arrMaker));
}

JsonAuthority::Scope::Scope(JsonObjMakerFn objMaker, JsonArrMakerFn arrMaker)
    : Scope(JsonAuthority::Provider(), JsonAuthority::PrettyPrint(), std::move(objMaker), std::move(arrMaker)) {}

void JsonAuthority::Scope::Dispose() {
    // The destructor calls Dispose again after an explicit call; without this test it would undo
    // changes made since.
    if (!m_Disposable) return;
    m_Disposable = false;
    JsonAuthority::SetProvider(m_Provider);
    JsonAuthority::SetPrettyPrint(m_WasPretty);
    JsonMakers::ExchangeObjMaker(std::move(m_ObjMaker));
    JsonMakers::ExchangeArrMaker(std::move(m_ArrMaker));
}

}  // namespace Quellix::Ostrel
