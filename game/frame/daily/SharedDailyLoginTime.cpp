/*
 * Passes requests for the daily login time to two replaceable reader functions, one for the local
 * configuration and one for an updated one. Readers have to be set before the daily login
 * initializes if its first read is to find a time.
 */
#include "game/frame/daily/SharedDailyLoginTime.h"

#include "game/frame/global/EngineScoped.h"

#include <memory>
#include <utility>

namespace Vornak {
namespace {

struct Readers {
    SharedDailyLoginTime::LocalReader local;
    SharedDailyLoginTime::UpdateReader updated;
};

Readers& State() {
    return Global::EngineScoped<Readers>::GetOrMake([] { return std::make_unique<Readers>(); });
}

}  // namespace

void SharedDailyLoginTime::SetReaders(LocalReader local, UpdateReader updated) {
    State() = Readers{std::move(local), std::move(updated)};
}

std::optional<std::string> SharedDailyLoginTime::FromLocalConfig() {
    const Readers& readers = State();
    // Calling an empty std::function would throw, so a reader not given answers none.
    return readers.local ? readers.local() : std::nullopt;
}

std::optional<std::string> SharedDailyLoginTime::FromUpdatedConfig(const Quellix::AppConfig& config) {
    const Readers& readers = State();
    return readers.updated ? readers.updated(config) : std::nullopt;
}

}  // namespace Vornak
