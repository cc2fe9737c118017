#pragma once
// The facts about the device and the install that analytics reports. Each
// is computed at its first use and kept for the rest of the run, also when
// it comes out empty; only the country is replaced later (by the country
// lookup, through DeviceSpy::LittleBirdie). Main thread only.
//
// The Android facts (advertising ID, Android ID, carrier, browser, the
// locale's language) go through the Android bridge; without one they are
// empty text. A failure on the Java side is reported as a non-fatal
// exception and leaves the fact empty; any other error goes on to the caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/TimeSpan.h"
#include "core/device/AndroidBridge.h"
#include "core/device/DeviceEnums.h"
#include "core/device/DeviceSources.h"
#include "core/time/SerialVersion.h"

namespace Quellix::Ostrel {

class DeviceFacts {
public:
    static constexpr std::string_view VENDOR_UDID_PREF = "VENDOR_UDID";
    static constexpr std::string_view BLUESTACKS_DIR_1 = "/sdcard/windows/BstSharedFolder";
    static constexpr std::string_view BLUESTACKS_DIR_2 = "/mnt/windows/BstSharedFolder";

    // android none: no Android bridge.
    explicit DeviceFacts(std::unique_ptr<DeviceSources> sources = std::make_unique<DeviceSources>(),
                         AndroidBridge* android = nullptr);

    const SerialVersion& OSVersion();
    // MiB.
    int32_t TotalRAM();
    // MiB: half the total, at least 200.
    int32_t LowRAMThreshold();
    float DPI();
    base::TimeSpan TimezoneOffset();
    // At least 30.
    int32_t ScreenRefreshHz();
    // The longer side over the shorter.
    float AspectRatio();
    float DiagonalInches();
    Quellix::Ostrel::ABI ABI();
    bool Is64Bit();
    const std::string& Brand();
    const std::string& Model();
    bool IsTablet();
    bool IsT1Graphics();
    bool IsBlueStacks();
    // The lookup's cached code, else the system region's; none only when replaced by none.
    const std::optional<std::string>& CountryISOString();
    // Upper-case ISO 639-1.
    const std::string& LanguageISOString();
    const std::string& Carrier();
    const std::string& Browser();
    // Empty when tracking is limited.
    const std::string& IDFA();
    bool IsTrackingLimited();
    const std::string& IDFV();
    // The install ID, made once and kept in the preferences.
    const std::string& UDID();

    // Computed anew at every call.
    int64_t CalcRAMUsageBytes();
    int32_t CalcRAMUsageMiB();

    // The engine's figures the dimension codes read as they are.
    const DeviceSources& Sources() const { return *m_Sources; }

    // True when value differs from the current country, which it then replaces.
    bool ReplaceCountry(const std::optional<std::string>& value);

    static int32_t CalcTotalRAM_MiB(int32_t systemMemoryMB);
    static int32_t CalcLowRAMThreshold(int32_t totalMiB);
    static int32_t ClampRefreshRate(int32_t hz) { return hz <= 30 ? 30 : hz; }
    static float CalcAspectRatio(int width, int height);
    static float CalcScreenDiagonalInches(int width, int height, float dpi);
    static Quellix::Ostrel::ABI CalcABIArch(const std::string& processorType, bool is64BitOS);
    // {brand, model}: split at the first space or hyphen; "n/a" gives both empty.
    static std::pair<std::string, std::string> CalcMakeModel(const std::string& deviceModel);
    static SerialVersion CalcOSVersion(const engine::SystemFacts& facts);

private:
    void CalcMakeModel();
    std::string CalcISO6391();
    std::string CalcVendorUDID();
    std::string CalcAndroidIDFA();
    std::string CalcAndroidIDFV();
    std::string CalcAndroidCarrier();
    std::string CalcAndroidBrowser();
    std::string CalcAndroidLocale(const char* method);
    template <class Fact>
    std::string AndroidFact(Fact&& fact);

    std::unique_ptr<DeviceSources> m_Sources;
    AndroidBridge* m_Android;

    std::optional<Quellix::Ostrel::ABI> s_ABI;
    std::optional<float> s_AspectRatio;
    std::optional<std::string> s_Brand;
    std::optional<std::string> s_Browser;
    std::optional<std::string> s_Carrier;
    std::optional<std::string> s_CountryISO3166a2;
    bool m_CountryComputed = false;
    std::optional<float> s_DiagonalInches;
    std::optional<float> s_DPI;
    std::optional<std::string> s_IDFA;
    std::optional<std::string> s_IDFV;
    bool s_IsAdTrackingLimited = false;
    std::optional<bool> s_IsBlueStacks;
    std::optional<bool> s_IsT1Graphics;
    std::optional<bool> s_IsTablet;
    std::optional<std::string> s_LangISO6391;
    std::optional<int32_t> s_LowRAMThresh;
    std::optional<std::string> s_Model;
    std::optional<SerialVersion> s_OSVersion;
    std::optional<int32_t> s_ScreenRefreshHz;
    std::optional<base::TimeSpan> s_TimezoneOffset;
    std::optional<int32_t> s_TotalRAM_MiB;
    std::optional<std::string> s_UDID;
};

}  // namespace Quellix::Ostrel
