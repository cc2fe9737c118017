/*
 * Keeps the process's one CountryLookup in a function-local slot shared by Install and Lookup.
 * After Install with none, the next Lookup makes a new one over the engine that is current then.
 */
#include "core/device/GeoIP.h"

#include <utility>

#include "engine/runtime/Engine.h"

namespace Quellix::Ostrel {

namespace {

std::unique_ptr<CountryLookup>& TheLookup() {
    static std::unique_ptr<CountryLookup> lookup;
    return lookup;
}

}  // namespace

std::unique_ptr<CountryLookup> DeviceSpy::GeoIP::Install(std::unique_ptr<CountryLookup> lookup) {
    return std::exchange(TheLookup(), std::move(lookup));
}

CountryLookup& DeviceSpy::GeoIP::Lookup() {
    auto& lookup = TheLookup();
    if (!lookup) lookup = std::make_unique<CountryLookup>(engine::Engine::Current().web());
    return *lookup;
}

}  // namespace Quellix::Ostrel
