/*
 * Hands out bot names from a pool held in memory. A fetched name leaves the pool until it is given
 * back, so whoever takes one should return it when done. Initialize registers the component and
 * fills the pool; the static facade looks up that component on each call and forwards to it.
 */
#include "game/frame/nicknames/NicknamesManager.h"

#include "base/Exceptions.h"
#include "engine/routine/Waits.h"
#include "game/frame/global/RegisteredManager.h"
#include "game/frame/helpers/ReliableRandom.h"
#include "game/frame/tuning/VornakConfigManager.h"

namespace Vornak {
namespace {

using Registered = Global::RegisteredManager<NicknamesManagerComponent>;
using Helpers::ReliableRandom;

}  // namespace

engine::Routine NicknamesManagerComponent::Initialize() {
    // Registered before the pool is filled: if a missing or empty asset throws below, the facade
    // still finds this component, and a fetch gives the placeholder from the empty pool.
    NicknamesManager::SetManager(this);
    _nicknames.clear();
    const Global::VornakGeneratorsConfig* generators = Global::VornakConfigManager::GeneratorConfig();
    _defaultNicknameProbability = generators != nullptr ? generators->gm_botGen_defaultNicknameProbability_f() : 0.0f;
    if (!_nicknamesTextFile) throw base::Exception(kMissingTextAssetText);
    _nicknames = SplitNames(_nicknamesTextFile->text());
    if (_nicknames.empty()) throw base::Exception(kEmptyTextAssetText);
    co_await engine::NextFrame{};
}

std::vector<std::string> NicknamesManagerComponent::SplitNames(std::string_view text) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blanks at the start of a line stay: " Ann \r" gives " Ann". A last line without "\n"
        // counts as a name too.
        const std::size_t last = line.find_last_not_of(" \t\r\f\v");
        if (last != std::string_view::npos) names.emplace_back(line.substr(0, last + 1));
    }
    return names;
}

std::string NicknamesManagerComponent::FetchNickname() {
    // The empty test comes first, so the draw below never gets the range 0 to -1.
    if (_nicknames.empty() || ReliableRandom::CheckProbability(_defaultNicknameProbability,
                                                               ReliableRandom::ProbabilityDistribution::none, 0)) {
        return kDefaultNickname;
    }
    const auto index = static_cast<std::size_t>(ReliableRandom::Next(0, static_cast<int>(_nicknames.size()) - 1));
    // Moved out before erase, which overwrites or destroys this element. The names behind it shift
    // down by one and keep their order.
    std::string name = std::move(_nicknames[index]);
    _nicknames.erase(_nicknames.begin() + static_cast<std::ptrdiff_t>(index));
    return name;
}

void NicknamesManagerComponent::ReturnNickname(std::string_view nickname) {
    if (nickname.empty() || nickname == kDefaultNickname) return;
    _nicknames.emplace_back(nickname);
}

std::optional<std::string> NicknamesManager::FetchNickname() {
    NicknamesManagerComponent* manager = Registered::Get();
    if (manager == nullptr) return std::nullopt;
    return manager->FetchNickname();
}

void NicknamesManager::ReturnNickname(std::string_view nickname) {
    if (NicknamesManagerComponent* manager = Registered::Get()) manager->ReturnNickname(nickname);
}

void NicknamesManager::SetManager(NicknamesManagerComponent* manager) { Registered::Set(manager); }

}  // namespace Vornak
