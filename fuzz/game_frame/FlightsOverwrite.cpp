// The remote configuration's overwrite of the game's shared configuration:
// whatever the flights service sends (the reply grammar's dictionary) or
// whatever JSON object a payload holds, the overwrite never fails, applying
// it again changes nothing more, and the values it leaves write and read
// back unchanged.

#include "engine/json/JsonParser.h"
#include "engine/json/JsonUtility.h"
#include "framework/flights/FlightsServerResponseParser.h"
#include "game/frame/flights/ConfigManagerComponent.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Vornak::Config::ConfigManagerComponent;
using Vornak::Config::SharedAppConfigValues;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::string Text(const SharedAppConfigValues& values) { return engine::json::JsonUtility::ToJson(values); }

void Overwrite(const engine::json::Node& payload) {
    if (!payload.is_object()) return;
    const std::string text = payload.dump(-1, ' ', false, engine::json::Node::error_handler_t::replace);
    const SharedAppConfigValues once = ConfigManagerComponent::Overwritten(SharedAppConfigValues{}, text);
    const SharedAppConfigValues twice = ConfigManagerComponent::Overwritten(once, text);
    Check(Text(once) == Text(twice), "a second overwrite changed the values");
    const auto back = engine::json::JsonUtility::FromJson<SharedAppConfigValues>(Text(once));
    Check(Text(back) == Text(once), "the values read back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    Overwrite(Quellix::Flights::FlightsServerResponseParser(body).GetResponse());
    engine::json::Node payload;
    try {
        payload = engine::json::ParseNode(body);
    } catch (const std::exception&) {
        return 0;
    }
    Overwrite(payload);
    return 0;
}
