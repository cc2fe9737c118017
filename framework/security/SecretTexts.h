#pragma once
// The secrets this program holds (service keys, later the game's tokens),
// so that texts leaving the device can be cleaned of them first. A holder
// registers a source that names its current secrets and keeps the returned
// registration; the source leaves the list with it. Main thread only.
//
//   registration_ = SecretTexts::Add([this](auto& out) { out.push_back(PrivateKey); });
//   std::string safe = SecretTexts::Redact(errorText);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quellix {

class SecretTexts {
public:
    using Source = std::function<void(std::vector<std::string>& secrets)>;
    // Removes its source when destroyed.
    using Registration = std::shared_ptr<void>;

    static constexpr std::string_view Mask = "***";
    // Shorter secrets would mangle ordinary text; none of the program's is that short.
    static constexpr std::size_t MinimumLength = 4;

    [[nodiscard]] static Registration Add(Source source);
    // The text with every occurrence of every current secret replaced by Mask.
    static std::string Redact(std::string text);
};

}  // namespace Quellix
