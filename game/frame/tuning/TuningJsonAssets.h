/*
 * Generates the three asset classes from row lists, so that a row's accessors, its members and its
 * field-table entry come from one place and cannot drift apart. Each list is a macro that takes
 * another macro X and applies it to every row; the class macro expands it three times, and the
 * implementation file expands it again to parse. Data flows from the path fields through
 * InitializeJsonData into the records, which the getters then read, so that method has to run
 * before the getters can give the texts' values.
 */
#pragma once
// The three JSON-backed assets of the tuning. One table per asset gives, for
// each entry X(text field, property, record type): the field holding the
// resource path of the JSON text (set by the asset's file), the parsed
// record with its getter and setter, and the entry's place in the parse
// order. InitializeJsonData parses every text in table order; a missing or
// malformed text raises its error naming the resource, and the records after
// it keep what they held. Getters copy the record out; they are templates
// only so that the records declared ahead need their definitions where
// they are read.

#include "base/FieldTable.h"
#include "engine/resources/ScriptableObject.h"
#include "game/frame/tuning/TuningRecord.h"
#include "game/frame/tuning/TuningRecords.h"
#include "protocol/config/AbilitiesInfo.h"
#include "protocol/config/CommonCrittersData.h"
#include "protocol/config/CommonLandscapeData.h"
#include "protocol/config/CommonPlayerData.h"
#include "protocol/config/CommonProjectilesData.h"
#include "protocol/config/CommonWorldData.h"
#include "protocol/config/GeneratorData.h"
#include "protocol/config/SkinsInfo.h"

#include <string>
#include <utility>

// Row order matters when a text fails: if the one for leapJsonConfig, the eighth of 18 rows, is
// malformed, the seven before it have been parsed and the ten after it are not touched. Type names
// start with :: so that they resolve the same way wherever the list is expanded. A type with a
// comma outside parentheses would be split into two macro arguments, so such a type needs an alias
// first.
#define VORNAK_ABILITIES_JSON_CONFIG_RECORDS(X)                                                               \
    X(agilityJsonConfig, AgilityConfig, ::Vornak::Game::Abilities::Config::AgilityAbilityData)                \
    X(biteShieldJsonConfig, BiteShieldConfig, ::Vornak::Game::Abilities::Config::BiteShieldAbilityData)       \
    X(burrowJsonConfig, BurrowConfig, ::Vornak::Game::Abilities::Config::BurrowAbilityData)                   \
    X(chargeJsonConfig, ChargeConfig, ::Vornak::Game::Abilities::Config::ChargeAbilityData)                   \
    X(flyJsonConfig, FlyConfig, ::Vornak::Game::Abilities::Config::FlyAbilityData)                            \
    X(frenzyJsonConfig, FrenzyConfig, ::Vornak::Game::Abilities::Config::FrenzyAbilityData)                   \
    X(herbivoreJsonConfig, HerbivoreConfig, ::Vornak::Game::Abilities::Config::HerbivoreAbilityData)          \
    X(leapJsonConfig, LeapConfig, ::Vornak::Game::Abilities::Config::LeapAbilityData)                         \
    X(lungeJsonConfig, LungeConfig, ::Vornak::Game::Abilities::Config::LungeAbilityData)                      \
    X(pacifyJsonConfig, PacifyConfig, ::Vornak::Game::Abilities::Config::PacifyAbilityData)                   \
    X(poisonJsonConfig, PoisonConfig, ::Vornak::Game::Abilities::Config::PoisonAbilityData)                   \
    X(roarJsonConfig, RoarConfig, ::Vornak::Game::Abilities::Config::RoarAbilityData)                         \
    X(sabertoothedJsonConfig, SabertoothedConfig, ::Vornak::Game::Abilities::Config::SaberToothedAbilityData) \
    X(spitJsonConfig, SpitConfig, ::Vornak::Game::Abilities::Config::SpitAbilityData)                         \
    X(sprintJsonConfig, SprintConfig, ::Vornak::Game::Abilities::Config::SprintAbilityData)                   \
    X(stalkJsonConfig, StalkConfig, ::Vornak::Game::Abilities::Config::StalkAbilityData)                      \
    X(stompJsonConfig, StompConfig, ::Vornak::Game::Abilities::Config::StompAbilityData)                      \
    X(suddenStrikeJsonConfig, SuddenStrikeConfig, ::Vornak::Game::Abilities::Config::SuddenStrikeAbilityData)

// This list is also expanded to register its record types, all of them before the first row is
// parsed. A type added here must therefore support TuningRecord's registration as well as parsing.
#define VORNAK_COMMON_JSON_CONFIG_RECORDS(X)                                                                    \
    X(abilitiesCommonConfig, AbilityCommonConfig, ::Vornak::Common::Config::AbilitiesInfo::CommonAbilitiesData) \
    X(crittersCommonConfig, CrittersCommonConfig, ::Vornak::Common::Config::CommonCrittersData)                 \
    X(landscapeCommonConfig, LandscapeCommonConfig, ::Vornak::Common::Config::CommonLandscapeData)              \
    X(playerCommonConfig, PlayerCommonConfig, ::Vornak::Common::Config::CommonPlayerData)                       \
    X(projectilesCommonConfig, ProjectilesCommonConfig, ::Vornak::Common::Config::CommonProjectilesData)        \
    X(skinsCommonConfig, SkinsCommonConfig, ::Vornak::Common::Config::SkinsInfo::CommonSkinsData)               \
    X(worldCommonConfig, WorldCommonConfig, ::Vornak::Common::Config::CommonWorldData)

// Of these record types InitializeJsonData registers only GeneratorData, by a call of its own; a
// new row whose type needs registration needs such a call too. The name generatorsDataConfig is
// also used outside the list, by GeneratorsDataJson, so renaming it here means changing that
// method.
#define VORNAK_DATA_JSON_CONFIG_RECORDS(X)                                                   \
    X(critterDataConfig, CritterDataConfig, ::Vornak::Game::Config::CrittersData)            \
    X(playerDataConfig, PlayerDataConfig, ::Vornak::Game::Config::PlayerData)                \
    X(projectilesDataConfig, ProjectilesDataConfig, ::Vornak::Game::Config::ProjectilesData) \
    X(skinsDataConfig, SkinsDataConfig, ::Vornak::Game::Config::SkinsData)                   \
    X(generatorsDataConfig, GeneratorsDataConfig, ::Vornak::Common::Generators::GeneratorData)

// For the fly row this gives FlyConfig() and SetFlyConfig(value). The getter has nothing to deduce
// R from, so a plain call uses the row's record type. The setter deduces R from its argument and
// falls back to the row's type only when it cannot, as with a braced list. Setting a record leaves
// its text path alone, so a later InitializeJsonData parses the text into that record again.
#define VORNAK_TUNING_RECORD_ACCESS(textField, Property, Record) \
    template <class R = Record>                                  \
    R Property() const {                                         \
        return _##Property.template Value<R>();                  \
    }                                                            \
    template <class R = Record>                                  \
    void Set##Property(R value) {                                \
        _##Property.SetValue(std::move(value));                  \
    }
// The path starts out empty, and InitializeJsonData raises an error for a path that is still empty
// when its row is reached.
#define VORNAK_TUNING_RECORD_FIELDS(textField, Property, Record) \
    std::string _##textField;                                    \
    ::Vornak::Global::TuningRecord<Record> _##Property;
// The leading comma lets the entries follow the class name in the argument list of MakeFieldTable,
// without a special case for the first row. Only the path is listed, so the parsed record is not
// part of the asset's field table.
#define VORNAK_TUNING_TEXT_ENTRY(textField, Property, Record) , VORNAK_PRIVATE_FIELD(_##textField)

// LIST is passed by its bare name, which the preprocessor leaves alone until the body puts
// parentheses after it. EXTRA lands in the public section and must not hold a comma outside
// parentheses. The field table is a friend defined inside the class: argument-dependent lookup
// finds it through TypeTag<Name>, and it may name the private path fields. InitializeJsonData is
// only declared here, so each class made with this macro needs its own definition.
#define VORNAK_TUNING_JSON_ASSET(Name, LIST, EXTRA)                                          \
    class Name : public ::engine::ScriptableObject {                                         \
    public:                                                                                  \
        LIST(VORNAK_TUNING_RECORD_ACCESS)                                                    \
        void InitializeJsonData();                                                           \
        EXTRA                                                                                \
                                                                                             \
    private:                                                                                 \
        LIST(VORNAK_TUNING_RECORD_FIELDS)                                                    \
                                                                                             \
        friend constexpr auto VornakFieldTable(::base::TypeTag<Name>) {                      \
            using VornakSelf = Name;                                                         \
            return ::base::MakeFieldTable<VornakSelf>(#Name LIST(VORNAK_TUNING_TEXT_ENTRY)); \
        }                                                                                    \
        friend struct ::base::FieldAccess;                                                   \
    };

namespace Vornak::Global {

// The comma before the closing parenthesis passes an empty EXTRA; without it the macro would get
// two arguments instead of three and fail to expand.
VORNAK_TUNING_JSON_ASSET(VornakAbilitiesJSONConfig, VORNAK_ABILITIES_JSON_CONFIG_RECORDS, )
VORNAK_TUNING_JSON_ASSET(VornakCommonJSONConfig, VORNAK_COMMON_JSON_CONFIG_RECORDS, )
// GeneratorsDataJson: the raw text of the generators data, which the single-player generators read themselves.
VORNAK_TUNING_JSON_ASSET(VornakDataJSONConfig, VORNAK_DATA_JSON_CONFIG_RECORDS, std::string GeneratorsDataJson() const;)

}  // namespace Vornak::Global
