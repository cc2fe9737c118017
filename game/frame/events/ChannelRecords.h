#pragma once
// The records that the bus's channels carry for the network client, the
// match and the screens (subsystems 5 to 7), declared here so that the bus
// builds before them. Types the original nests in a class of those
// subsystems (MainMenuController.GUIInput ...) live at namespace scope in
// Vornak::Nested::<owner>; the owner names them as its own
// (`using GUIInput = Nested::MainMenuController::GUIInput;`). The records
// given here with their fields are complete; the others are declared only,
// and the subsystem that owns them defines them in the namespace named here.
// A channel can be declared, subscribed and published on with a declared
// payload type; building a payload needs the definition.

#include "base/FieldTable.h"
#include "engine/math/Vector2.h"
#include "game/frame/quests/QuestType.h"

#include <cstdint>
#include <string>

// ---- subsystem 4, declared ahead of their owners ----

namespace Vornak::Nested::GameConfig {

// The values reach scene data and the wire.
enum class LevelState : std::int32_t {
    none = -1,
    start = 0,
    gameOver = 1,
};
VORNAK_ENUM_NAMES(LevelState, none, start, gameOver)

}  // namespace Vornak::Nested::GameConfig

// ---- subsystem 5 ----

namespace DravEngine::Network {
// The network identity of a networked object (a scene component).
class DravNetworkView;
}  // namespace DravEngine::Network

namespace Vornak::Nested::MapMarkerInterpolator {

// One minimap marker: map coordinates (each axis 0..1), the marker record's
// own flag, and whether it is the player's own creature.
struct MapMarkerInterpolationOutput {
    engine::Vector2 position;
    bool isImmediately = false;
    bool isMine = false;

    friend bool operator==(const MapMarkerInterpolationOutput&, const MapMarkerInterpolationOutput&) = default;
};

}  // namespace Vornak::Nested::MapMarkerInterpolator

// ---- subsystem 6 ----

namespace Vornak::Nested::EngineConfig {

enum class GUIState : std::int32_t {
    none = -1,
    mainMenu = 5,
    game = 20,
    upgrades = 40,
    skinChanger = 80,
    upgradeAbilities = 81,
    gameOver = 100,
};
VORNAK_ENUM_NAMES(GUIState, none, mainMenu, game, upgrades, skinChanger, upgradeAbilities, gameOver)

}  // namespace Vornak::Nested::EngineConfig

namespace Vornak::Game::SinglePlayer {
// Mass and level of one single-player creature (a plain object its creature owns).
class SPPlayerLevelController;
}  // namespace Vornak::Game::SinglePlayer

namespace Vornak::Nested::EvolveController {
struct GUIData;  // the level-up screen record
}  // namespace Vornak::Nested::EvolveController

namespace Vornak::Nested::AbilitiesUpgradeController {
struct AbilityUpgradesGUIInfo;  // the ability upgrades screen record
struct AbilityUpgradeGUIInfo;   // one ability's upgrade page
}  // namespace Vornak::Nested::AbilitiesUpgradeController

namespace Vornak::Nested::GameOverController {
struct GameOverGUIData;  // the game-over screen record
}  // namespace Vornak::Nested::GameOverController

namespace Vornak::Nested::QuestsController {

// The quest-complete banner.
struct QuestGUIInfo {
    Quests::QuestType questID = Quests::QuestType::dailyReward;
    std::string name;
    std::string description;
};

}  // namespace Vornak::Nested::QuestsController

// ---- subsystem 7 ----

namespace Vornak::GUI {
struct GUIData;  // the main-menu screen record
}  // namespace Vornak::GUI

namespace Vornak::Nested::MainMenuController {

// What the menu sends with Play, skins, password log-in and the tutorial buttons.
struct GUIInput {
    std::string nickname;
    std::string adminID;
    std::string login;
    std::string password;
    bool willStartLevel3 = false;
};

}  // namespace Vornak::Nested::MainMenuController

namespace Vornak::Nested::CustomizationController {
struct CustomizationGUIInfo;  // the skins screen record
}  // namespace Vornak::Nested::CustomizationController

namespace Vornak::Nested::NotificationController {
struct NotificationMessageData;  // a notification to show
struct NotificationButtonData;   // the notification button
}  // namespace Vornak::Nested::NotificationController

namespace Vornak::Nested::HttpController {

// Back-end replies, read by member name.
struct LeaderboardUserData {
    std::string Nickname;
    std::int32_t Mass = 0;
};
VORNAK_FIELDS(LeaderboardUserData, Nickname, Mass)

struct UserData {
    std::int32_t Fuds = 0;
    bool IsAdsFree = false;
};
VORNAK_FIELDS(UserData, Fuds, IsAdsFree)

}  // namespace Vornak::Nested::HttpController
