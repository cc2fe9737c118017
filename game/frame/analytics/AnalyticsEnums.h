/*
 * Defines enumerations with fixed numbers and gives each two tables, one of enumerator names and
 * one of description texts. AnalyticsHelper looks up the description and puts it in the event, so
 * changing a text changes what is reported, while renaming an enumerator alone does not. Texts are
 * not derived from the names and may differ from them in case, underscores or wording, so they
 * have to be looked up and not built.
 */
#pragma once
// The analytics vocabulary of the game's events: launch types, the screen
// identifiers and states of the interaction events, and the custom
// dimensions (the value is the dimension id). Events carry the description
// texts.

#include "base/FieldTable.h"
#include "framework/ambit/ObjectDescription.h"

#include <cstdint>

namespace Vornak {

// Numbering starts at 1, so a zero-initialised value matches no launch type and has no entry in
// either table.
enum class AppLaunchType : std::int32_t {
    Direct = 1,
    // CreateAppLaunchEvent singles this one out and reports a loading time of 0 for it; the other
    // types report the time since startup.
    Multitask = 2,
    LocalNotification = 3,
    PushNotification = 4,
    InvalidType = 5,
};
// The names and descriptions are separate lists, so a new launch type has to be added to both.
VORNAK_ENUM_NAMES(AppLaunchType, Direct, Multitask, LocalNotification, PushNotification, InvalidType)
VORNAK_ENUM_DESCRIPTIONS(AppLaunchType, {AppLaunchType::Direct, "direct"}, {AppLaunchType::Multitask, "multitask"},
                         {AppLaunchType::LocalNotification, "local_notification"},
                         {AppLaunchType::PushNotification, "push_notification"},
                         {AppLaunchType::InvalidType, "invalid_type"})

enum class EventMenuID : std::int32_t { Null = 0, TitleMenu = 1, InGameMenu = 2, Tutorial = 3, SkinsMenu = 4 };
// The description goes out as the "type" of a menu event. The identifiers describe Null as "Null",
// but the state enumerations below use "null", which matters to whoever filters on the text.
VORNAK_ENUM_NAMES(EventMenuID, Null, TitleMenu, InGameMenu, Tutorial, SkinsMenu)
VORNAK_ENUM_DESCRIPTIONS(EventMenuID, {EventMenuID::Null, "Null"}, {EventMenuID::TitleMenu, "Title_Menu"},
                         {EventMenuID::InGameMenu, "In_Game_Menu"}, {EventMenuID::Tutorial, "Tutorial"},
                         {EventMenuID::SkinsMenu, "Skins_Menu"})

enum class EventPopupID : std::int32_t {
    Null = 0,
    GameOver = 1,
    Revive = 2,
    DailyLogin = 3,
    SkinUnlock = 4,
    ChangeName = 5,
    LoginRegister = 6,
    // Reported as plain "Settings", while the in-game variant is "Settings_Gameplay"; the two
    // popups stay distinct in the events although only one names its place.
    TitleSettings = 7,
    InGameSettings = 8,
    Quest = 9,
    FreeSkin = 10,
    RateMe = 11,
};
// The description goes out as the "type" of a popup event, the same key the menu events use.
// "Tutorial" or "Revive" alone therefore does not say which kind of screen it was; the event name
// does.
VORNAK_ENUM_NAMES(EventPopupID, Null, GameOver, Revive, DailyLogin, SkinUnlock, ChangeName, LoginRegister,
                  TitleSettings, InGameSettings, Quest, FreeSkin, RateMe)
VORNAK_ENUM_DESCRIPTIONS(EventPopupID, {EventPopupID::Null, "Null"}, {EventPopupID::GameOver, "Game_Over"},
                         {EventPopupID::Revive, "Revive"}, {EventPopupID::DailyLogin, "Daily_Login"},
                         {EventPopupID::SkinUnlock, "Skin_Unlock"}, {EventPopupID::ChangeName, "Change_Name"},
                         {EventPopupID::LoginRegister, "Login_Register"}, {EventPopupID::TitleSettings, "Settings"},
                         {EventPopupID::InGameSettings, "Settings_Gameplay"}, {EventPopupID::Quest, "Ques"},
                         {EventPopupID::FreeSkin, "Free_Skin"}, {EventPopupID::RateMe, "Rate_Me"})

enum class EventMenuState : std::int32_t { Null = 0, Show = 1, Confirm = 2, Close = 3, Other = 4 };
VORNAK_ENUM_NAMES(EventMenuState, Null, Show, Confirm, Close, Other)
VORNAK_ENUM_DESCRIPTIONS(EventMenuState, {EventMenuState::Null, "null"}, {EventMenuState::Show, "show"},
                         {EventMenuState::Confirm, "confirm"}, {EventMenuState::Close, "close"},
                         {EventMenuState::Other, "other"})

enum class EventPopupState : std::int32_t { Null = 0, Show = 1, Confirm = 2, Close = 3, Other = 4 };
// Same numbers and texts as EventMenuState, yet a separate scoped type, so a menu state cannot be
// passed to the popup event by mistake. A state added to one is not added to the other.
VORNAK_ENUM_NAMES(EventPopupState, Null, Show, Confirm, Close, Other)
VORNAK_ENUM_DESCRIPTIONS(EventPopupState, {EventPopupState::Null, "null"}, {EventPopupState::Show, "show"},
                         {EventPopupState::Confirm, "confirm"}, {EventPopupState::Close, "close"},
                         {EventPopupState::Other, "other"})

enum class CustomDimensionType : std::int32_t {
    // Zero is a real dimension here, unlike the Null of the menu and popup enumerations, so a
    // zero-initialised value means this dimension and cannot serve as "none".
    DeviceTotalRAM = 0,
    IsTablet = 1,
    DeviceBrand = 2,
    CrossPromoInstall = 3,
    CurrentFudBalance = 4,
    DayOfPlaying = 5,
    FlightNumber = 6,
    GameCount = 7,
    IsJailbroken = 8,
    IsNoAdsPlayer = 9,
    IsPayingUser = 10,
    LastIAPAmount = 11,
};
VORNAK_ENUM_NAMES(CustomDimensionType, DeviceTotalRAM, IsTablet, DeviceBrand, CrossPromoInstall, CurrentFudBalance,
                  DayOfPlaying, FlightNumber, GameCount, IsJailbroken, IsNoAdsPlayer, IsPayingUser, LastIAPAmount)
VORNAK_ENUM_DESCRIPTIONS(
    CustomDimensionType, {CustomDimensionType::DeviceTotalRAM, "Device_Total_RAM"},
    {CustomDimensionType::IsTablet, "Is_Tablet"}, {CustomDimensionType::DeviceBrand, "Device_Brand"},
    {CustomDimensionType::CrossPromoInstall, "Cross_Promo_Install"},
    {CustomDimensionType::CurrentFudBalance, "Current_Fud_Balance"},
    {CustomDimensionType::DayOfPlaying, "Day_Of_Playing"}, {CustomDimensionType::FlightNumber, "Flight_Number"},
    {CustomDimensionType::GameCount, "Game_Count"}, {CustomDimensionType::IsJailbroken, "Is_Jailbroken"},
    {CustomDimensionType::IsNoAdsPlayer, "Is_No_Ads_Player"}, {CustomDimensionType::IsPayingUser, "Is_Paying_User"},
    {CustomDimensionType::LastIAPAmount, "Last_IAP_Amount"})

}  // namespace Vornak
