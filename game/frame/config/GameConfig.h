#pragma once
// The game's configuration object: a component on the template "GameConfig"
// whose values the template's data sets. GameController loads it once and
// initialises it: the ability and body-colour tables, the share manager and
// the shared configuration registry filled from the eight "Common Configs"
// texts. Main thread; the tables are read-only once initialised.

#include "base/Dictionary.h"
#include "base/FieldTable.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "game/frame/config/AbilityGUIData.h"
#include "game/frame/config/ShareType.h"
#include "game/frame/events/ChannelRecords.h"
#include "protocol/config/CommonCrittersData.h"
#include "protocol/config/CommonLandscapeData.h"
#include "protocol/config/CommonPlayerData.h"
#include "protocol/config/CommonProjectilesData.h"
#include "protocol/config/CommonWorldData.h"
#include "protocol/config/ConfigsManager.h"
#include "protocol/config/SkinID.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ResourceStore;
}
namespace Vornak {
class ShareManager;
}

namespace Vornak::Config {

class GameConfig : public engine::Component {
public:
    static constexpr std::string_view GAME_CONFIG_TEMPLATE_NAME = "GameConfig";
    // The folder of the eight configuration texts.
    static constexpr std::string_view COMMON_CONFIGS_FOLDER = "Common Configs";

    using LevelState = Nested::GameConfig::LevelState;
    enum class GameScreenID : std::int32_t { customization = 0, game = 1, abilitiesUpgrade = 2 };
    enum class SortingLayerIDs : std::int32_t {
        Default = 0,
        Background = 1,
        Puddle = 4,
        Pickupable = 7,
        Player = 10,
        Projectile = 15,
    };

    // Where the template's values are, below the resource folder.
    static constexpr std::string_view GAME_CONFIG_VALUES_PATH = "Config/GameConfig";

    // Registers the template "GameConfig": a configuration object with the values of GAME_CONFIG_VALUES_PATH.
    static void RegisterTemplate(engine::ResourceStore& resources);

    GameConfig();
    ~GameConfig() override;

    const std::string& GameVersion() const { return _gameVersion; }
    const std::string& BackendVersion() const { return _backendVersion; }
    const std::string& IosAppleStoreAppId() const { return _iosAppleStoreAppId; }
    const std::string& GoogleWebClientId() const { return _androidGoogleWebClientId; }
    const std::string& AdmobAppId() const { return _androidAdmobAppId; }
    const std::string& AdmobVideoAdId() const { return _androidAdmobVideoAdId; }
    std::int32_t MinMobileThreadPoolThreads() const { return _minMobileThreadPoolThreads; }
    const std::vector<GUI::AbilityGUIData>& AbilitiesData() const { return _abilitiesData; }
    const std::vector<engine::Color>& AbilitiesUpgradesOverlayColors() const { return _abilitiesUpgradesOverlayColors; }
    const std::string& LoaderSceneName() const { return _loaderSceneName; }
    const std::string& MobileGUISceneName() const { return _mobileGUISceneName; }
    const std::string& WebGLGUISceneName() const { return _webGLGUISceneName; }
    bool UseMobileInternalLogReader() const { return _useMobileInternalLogReader; }
    bool IsAdblockSimulated() const { return _isAdblockSimulated; }
    const std::string& DefaultAuthToken() const { return _defaultAuthToken; }

    // Read from the registry at each call; before Initialize the registry is none.
    Common::Config::CommonPlayerData PlayerConfig() const;
    Common::Config::CommonProjectilesData ProjectilesConfig() const;
    Common::Config::CommonCrittersData CrittersConfig() const;
    Common::Config::CommonWorldData WorldConfig() const;
    Common::Config::CommonLandscapeData LandscapeConfig() const;
    const Common::Config::ConfigsManager& ConfigsManager() const;

    bool IsFacebookShared() const;
    bool IsTwitterShared() const;
    ShareManager& Share() const;

    // A duplicate ability tuple or body colour raises base::ArgumentException
    // and stops here; a missing text raises base::FileNotFoundException naming
    // the resource, a malformed one the JSON reader's error naming it.
    void Initialize(bool isFacebookShared, bool isTwitterShared);

    // Unknown keys raise base::KeyNotFoundException.
    const GUI::AbilityGUIData& GetAbilityGUIData(const GUI::AbilityTuple& abilityTuple) const;
    const Effects::SkinColorData& GetBodyColorData(Common::Config::SkinColorID skinColorID) const;
    bool IsSocialShared(ShareType shareType) const;
    // Shares for the skin; on success publishes OnShareSuccess deferred with the skin's id.
    void SocialShare(ShareType shareType, Common::Config::SkinID skinID);

private:
    void LoadConfigTexts();

    std::string _gameVersion = "1.0";
    std::string _backendVersion = "2019.2.0";
    std::string _iosAppleStoreAppId;
    std::string _androidGoogleWebClientId;
    std::string _iosGoogleWebClientId;
    std::string _androidAdmobAppId;
    std::string _iosAdmobAppId;
    std::string _androidAdmobVideoAdId;
    std::string _iosAdmobVideoAdId;
    std::int32_t _minMobileThreadPoolThreads = 4;
    std::vector<GUI::AbilityGUIData> _abilitiesData;
    std::vector<engine::Color> _abilitiesUpgradesOverlayColors;
    std::vector<Effects::SkinColorData> _bodyColorData;
    std::string _loaderSceneName = "Loader";
    std::string _mobileGUISceneName = "Mobile-UI";
    std::string _webGLGUISceneName = "WebGL-UI";
    bool _useMobileInternalLogReader = false;
    bool _isFacebookInitiallyShared = false;
    bool _isTwitterInitiallyShared = false;
    bool _isAdblockSimulated = false;
    std::string _defaultAuthToken;
    // Deployment settings of the Twitter share.
    std::string _shareGameAddress = "https://vornak.io";
    std::string _shareTweetAddress = "https://twitter.com/intent/tweet";

    std::unique_ptr<ShareManager> _shareManager;
    std::unique_ptr<base::Dictionary<GUI::AbilityTuple, GUI::AbilityGUIData>> _abilitiesDataDictionary;
    std::unique_ptr<base::Dictionary<Common::Config::SkinColorID, Effects::SkinColorData>> _bodyColorDataDictionary;
    std::unique_ptr<Common::Config::ConfigsManager> _configsManager;

public:
    VORNAK_FRIEND_FIELD_TABLE(GameConfig, VORNAK_PRIVATE_FIELD(_gameVersion), VORNAK_PRIVATE_FIELD(_backendVersion),
                              VORNAK_PRIVATE_FIELD(_iosAppleStoreAppId),
                              VORNAK_PRIVATE_FIELD(_androidGoogleWebClientId),
                              VORNAK_PRIVATE_FIELD(_iosGoogleWebClientId), VORNAK_PRIVATE_FIELD(_androidAdmobAppId),
                              VORNAK_PRIVATE_FIELD(_iosAdmobAppId), VORNAK_PRIVATE_FIELD(_androidAdmobVideoAdId),
                              VORNAK_PRIVATE_FIELD(_iosAdmobVideoAdId),
                              VORNAK_PRIVATE_FIELD(_minMobileThreadPoolThreads), VORNAK_PRIVATE_FIELD(_abilitiesData),
                              VORNAK_PRIVATE_FIELD(_abilitiesUpgradesOverlayColors),
                              VORNAK_PRIVATE_FIELD(_bodyColorData), VORNAK_PRIVATE_FIELD(_loaderSceneName),
                              VORNAK_PRIVATE_FIELD(_mobileGUISceneName), VORNAK_PRIVATE_FIELD(_webGLGUISceneName),
                              VORNAK_PRIVATE_FIELD(_useMobileInternalLogReader),
                              VORNAK_PRIVATE_FIELD(_isFacebookInitiallyShared),
                              VORNAK_PRIVATE_FIELD(_isTwitterInitiallyShared),
                              VORNAK_PRIVATE_FIELD(_isAdblockSimulated), VORNAK_PRIVATE_FIELD(_defaultAuthToken),
                              VORNAK_PRIVATE_FIELD(_shareGameAddress), VORNAK_PRIVATE_FIELD(_shareTweetAddress))
};
VORNAK_ENUM_NAMES(GameConfig::GameScreenID, customization, game, abilitiesUpgrade)
VORNAK_ENUM_NAMES(GameConfig::SortingLayerIDs, Default, Background, Puddle, Pickupable, Player, Projectile)

}  // namespace Vornak::Config
