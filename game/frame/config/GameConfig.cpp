/*
 * Fills the configuration object in two stages and answers lookups from it. The template callback
 * overwrites the component's fields from a values text; Initialize then builds the share manager,
 * the two lookup tables and the registry from those fields and the eight configuration texts.
 * Accessors that need one of these objects throw NullReferenceException until it has been built.
 */
#include "game/frame/config/GameConfig.h"

#include "base/Exceptions.h"
#include "engine/json/JsonUtility.h"
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "game/frame/config/ConfigText.h"
#include "game/frame/events/EventAggregator.h"
#include "game/frame/quests/QuestsConfig.h"
#include "game/frame/share/ShareManager.h"
#include "protocol/config/AbilitiesInfo.h"
#include "protocol/config/LevelsInfo.h"
#include "protocol/config/QuestData.h"
#include "protocol/config/SkinsInfo.h"

#include <array>
#include <utility>

namespace Vornak::Config {

using namespace Common::Config;

void GameConfig::RegisterTemplate(engine::ResourceStore& resources) {
    resources.RegisterTemplate(std::string(GAME_CONFIG_TEMPLATE_NAME), [](engine::GameObject& root) {
        GameConfig& config = root.AddComponent<GameConfig>();
        const engine::Ref<engine::TextAsset> values =
            engine::Resources::Load<engine::TextAsset>(GAME_CONFIG_VALUES_PATH);
        // The component is already on the root at this point, so without the text the template
        // still carries a GameConfig, holding its member defaults.
        if (!values) {
            engine::Debug::LogError("The configuration values '" + std::string(GAME_CONFIG_VALUES_PATH) +
                                    "' were not found.");
            return;
        }
        // A named local, so that it lasts through the overwrite below.
        const engine::ResourceStore::Reading reading(engine::Engine::Current().resources());
        engine::json::JsonUtility::FromJsonOverwrite(values->text(), config);
    });
}

// Constructor and destructor are defined here because the header only forward-declares
// ShareManager, and destroying its unique_ptr needs the complete type.
GameConfig::GameConfig() = default;
GameConfig::~GameConfig() = default;

// Each call builds everything anew, and nothing is rolled back when a step throws: a duplicate
// ability leaves the new share manager in place and the registry as it was before the call.
void GameConfig::Initialize(bool isFacebookShared, bool isTwitterShared) {
    _abilitiesDataDictionary = std::make_unique<base::Dictionary<GUI::AbilityTuple, GUI::AbilityGUIData>>();
    // A configured initial flag wins over a false argument: a network counts as shared when either
    // is true.
    _shareManager = std::make_unique<ShareManager>(isFacebookShared || _isFacebookInitiallyShared,
                                                   isTwitterShared || _isTwitterInitiallyShared,
                                                   ShareManager::Addresses{_shareGameAddress, _shareTweetAddress});
    for (std::size_t i = 0; i < _abilitiesData.size(); ++i) {
        GUI::AbilityGUIData& entry = _abilitiesData[i];
        if (entry.id.upgradeId == GUI::AbilityTuple::AbilityUpgradeID::none) {
            entry.upgradeIndex = -1;
        } else {
            // Counts the upgrades of the same ability in earlier rows, leaving out the ability's
            // own row. Rows (A, none), (A, u1), (B, u1), (A, u2) get -1, 0, 0, 1, so reordering
            // the configured rows renumbers the upgrades.
            std::int32_t earlier = 0;
            for (std::size_t j = 0; j < i; ++j) {
                const GUI::AbilityTuple& other = _abilitiesData[j].id;
                if (other.id == entry.id.id && other.upgradeId != GUI::AbilityTuple::AbilityUpgradeID::none) ++earlier;
            }
            entry.upgradeIndex = earlier;
        }
        // Added only after upgradeIndex is set, so the table's entry carries the computed place
        // and not the one read from the values.
        _abilitiesDataDictionary->Add(entry.id, entry);
    }
    _bodyColorDataDictionary = std::make_unique<base::Dictionary<SkinColorID, Effects::SkinColorData>>();
    for (const Effects::SkinColorData& entry : _bodyColorData) _bodyColorDataDictionary->Add(entry.skinColorID, entry);
    // The registry is in place before the texts are read; if one of them fails, ConfigsManager()
    // returns it without the remaining contents instead of throwing.
    _configsManager = std::make_unique<Common::Config::ConfigsManager>();
    LoadConfigTexts();
    // These three come last because they are handed the registry with all the texts already added.
    AbilitiesInfo::Initialize(*_configsManager);
    SkinsInfo::Initialize(*_configsManager);
    LevelsInfo::Initialize(*_configsManager);
}

void GameConfig::LoadConfigTexts() {
    // The position in this list ties a name to its record type in the add calls below: index 3
    // gives "Common Configs/player", parsed as CommonPlayerData. Change both together.
    static constexpr std::array<std::string_view, 8> kNames = {"/abilities",   "/skins",    "/landscape", "/player",
                                                               "/projectiles", "/critters", "/world",     "/quests"};
    std::array<std::string, 8> paths;
    std::array<std::string, 8> texts;
    // All the texts are loaded before the first is parsed, so a missing one throws while the
    // registry is still untouched.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        paths[i] = std::string(COMMON_CONFIGS_FOLDER) + std::string(kNames[i]);
        texts[i] = LoadConfigText(paths[i]);
    }
    Common::Config::ConfigsManager& configs = *_configsManager;
    // The tag's value is unused; its type tells the generic lambda which record to parse.
    const auto add = [&](std::size_t i, auto tag) {
        using Record = typename decltype(tag)::type;
        ParseConfigText(paths[i], [&] { configs.AddConfigContent<Record>(texts[i]); });
    };
    add(0, base::TypeTag<AbilitiesInfo::CommonAbilitiesData>{});
    add(1, base::TypeTag<SkinsInfo::CommonSkinsData>{});
    add(2, base::TypeTag<CommonLandscapeData>{});
    add(3, base::TypeTag<CommonPlayerData>{});
    add(4, base::TypeTag<CommonProjectilesData>{});
    add(5, base::TypeTag<CommonCrittersData>{});
    add(6, base::TypeTag<CommonWorldData>{});
    add(7, base::TypeTag<Quests::Config::QuestData>{});
    // The quests text is used twice: add(7) puts it in the registry, and this call hands the same
    // text to QuestsConfig.
    ParseConfigText(paths[7], [&] { Quests::QuestsConfig::InitializeFromData(texts[7]); });
}

// The reference holds until Initialize runs again and replaces the registry.
const Common::Config::ConfigsManager& GameConfig::ConfigsManager() const {
    if (!_configsManager) throw base::NullReferenceException();
    return *_configsManager;
}

CommonPlayerData GameConfig::PlayerConfig() const { return ConfigsManager().GetConfig<CommonPlayerData>(); }
CommonProjectilesData GameConfig::ProjectilesConfig() const {
    return ConfigsManager().GetConfig<CommonProjectilesData>();
}
CommonCrittersData GameConfig::CrittersConfig() const { return ConfigsManager().GetConfig<CommonCrittersData>(); }
CommonWorldData GameConfig::WorldConfig() const { return ConfigsManager().GetConfig<CommonWorldData>(); }
CommonLandscapeData GameConfig::LandscapeConfig() const { return ConfigsManager().GetConfig<CommonLandscapeData>(); }

ShareManager& GameConfig::Share() const {
    if (!_shareManager) throw base::NullReferenceException();
    return *_shareManager;
}

bool GameConfig::IsFacebookShared() const { return Share().IsFacebookSharedInternal(); }
bool GameConfig::IsTwitterShared() const { return Share().IsTwitterSharedInternal(); }

const GUI::AbilityGUIData& GameConfig::GetAbilityGUIData(const GUI::AbilityTuple& abilityTuple) const {
    if (!_abilitiesDataDictionary) throw base::NullReferenceException();
    return _abilitiesDataDictionary->At(abilityTuple);
}

const Effects::SkinColorData& GameConfig::GetBodyColorData(SkinColorID skinColorID) const {
    if (!_bodyColorDataDictionary) throw base::NullReferenceException();
    return _bodyColorDataDictionary->At(skinColorID);
}

// Other values, none included, give false without touching the share manager, so they work even
// before Initialize.
bool GameConfig::IsSocialShared(ShareType shareType) const {
    switch (shareType) {
        case ShareType::twitter: return IsTwitterShared();
        case ShareType::facebook: return IsFacebookShared();
        default: return false;
    }
}

void GameConfig::SocialShare(ShareType shareType, SkinID skinID) {
    // The success callback carries its own reference and skin id, so it needs nothing from this
    // call's frame when it runs.
    engine::Ref<GameConfig> self(this);
    Share().Share(shareType, [self, skinID] {
        using Events::Aggregators::EventAggregator;
        EventAggregator::OnShareSuccess.AddToQueue(self.get(), EventAggregator::CustomEventArgs<SkinID>(skinID));
    });
}

}  // namespace Vornak::Config
