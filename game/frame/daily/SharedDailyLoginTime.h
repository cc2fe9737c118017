#pragma once
// Where the daily login reads its time of day from the shared application
// configuration (its gameplay section's DailyLoginTime): the local
// configuration at start, and a configuration that was updated. Until the
// shared configuration's owner gives its readers (SetReaders), there is no
// local configuration and no update names a time. Kept per engine. Main
// thread.

#include <functional>
#include <optional>
#include <string>

namespace Quellix {
class AppConfig;
}

namespace Vornak {

class SharedDailyLoginTime {
public:
    SharedDailyLoginTime() = delete;

    // The local shared configuration's time; none when there is no local configuration.
    using LocalReader = std::function<std::optional<std::string>()>;
    // An updated configuration's time; none when it is not the shared configuration.
    using UpdateReader = std::function<std::optional<std::string>(const Quellix::AppConfig&)>;

    static void SetReaders(LocalReader local, UpdateReader updated);
    static std::optional<std::string> FromLocalConfig();
    static std::optional<std::string> FromUpdatedConfig(const Quellix::AppConfig& config);
};

}  // namespace Vornak
