/*
 * Derives device facts from the raw figures of DeviceSources and, for the Android ones, from Java
 * calls through the bridge. A public getter hands its calculation to Cached, which fills the
 * matching optional member; brand with model, and the country, manage their own members instead.
 * Some facts build on others: the low-RAM threshold on the total, the tablet test on model,
 * diagonal and aspect ratio, the browser on the OS version. Asking for one may therefore fill
 * several. The static Calc functions depend on their arguments alone and can be used without an
 * instance.
 */
#include "core/device/DeviceFacts.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <utility>
#include <variant>

#include "core/device/CountryLookup.h"
#include "core/log/Qonsole.h"
#include "core/text/Strings.h"
#include "core/time/DateTimes.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/android/AndroidJavaException.h"

namespace Quellix::Ostrel {

namespace {

// Any https address a browser would open.
constexpr const char* kBrowserProbeAddress = "https://www.example.com/";
// Android's match-default-only flag.
constexpr int32_t kMatchDefaultOnly = 0x10000;

// For "  abc \n" the first kept index is 2 and the last is 4, so three characters are copied. Text
// that is blank throughout returns early, because substr would throw on npos.
std::string Trimmed(std::string_view text) {
    constexpr std::string_view space = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(space) - first + 1));
}

std::string UpperInvariant(std::string text) {
    // The cast to unsigned char matters: std::toupper is undefined for the negative values a plain
    // char can hold.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A Java result that holds anything other than a string counts as empty text, so callers need no
// check of their own.
std::string TextOf(const platform::JavaValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text == nullptr ? std::string() : *text;
}

// Runs compute only while the optional is unset. An empty string or false still sets it, so such a
// result is not computed again; if compute throws, the cache stays unset and the next call tries
// again. The reference points into the member passed in and lives as long as that member.
template <class T, class Compute>
const T& Cached(std::optional<T>& cache, Compute&& compute) {
    if (!cache) cache = compute();
    return *cache;
}

}  // namespace

DeviceFacts::DeviceFacts(std::unique_ptr<DeviceSources> sources, AndroidBridge* android)
    : m_Sources(std::move(sources)), m_Android(android) {}

// Memory ----------------------------------------------------------------------

int32_t DeviceFacts::CalcTotalRAM_MiB(int32_t systemMemoryMB) {
    // The input is taken as decimal megabytes: 4096 becomes 4096 * 1,000,000 / 1,048,576 =
    // 3906.25, rounded to 3906 MiB. Working in double keeps the product from overflowing int32_t.
    const double mib = static_cast<double>(systemMemoryMB) * 1'000'000.0 / 1'048'576.0;
    return std::isinf(mib) ? 0 : static_cast<int32_t>(std::round(mib));
}

int32_t DeviceFacts::CalcLowRAMThreshold(int32_t totalMiB) {
    const auto half = static_cast<int32_t>(std::round(totalMiB * 0.5));
    // A total of 3906 MiB gives 1953; a total of 300 would give 150 and is raised to 200.
    return half < 200 ? 200 : half;
}

int32_t DeviceFacts::TotalRAM() {
    return Cached(s_TotalRAM_MiB, [this] { return CalcTotalRAM_MiB(m_Sources->System().systemMemorySize); });
}

int32_t DeviceFacts::LowRAMThreshold() {
    return Cached(s_LowRAMThresh, [this] { return CalcLowRAMThreshold(TotalRAM()); });
}

int64_t DeviceFacts::CalcRAMUsageBytes() {
    // The samplers' figure is preferred. Before their first sample, the memory reserved by the
    // process stands in, so the two sources do not measure the same thing.
    if (const auto sample = m_Sources->SampleSystemRAM()) return *sample;
    return m_Sources->TotalReservedMemory();
}

// Integer division drops the remainder: 1,572,864 bytes (1.5 MiB) count as 1.
int32_t DeviceFacts::CalcRAMUsageMiB() { return static_cast<int32_t>(CalcRAMUsageBytes() / 1'048'576); }

// Screen ----------------------------------------------------------------------

float DeviceFacts::CalcAspectRatio(int width, int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // The larger side is put on top, so 1920 x 1080 and 1080 x 1920 both give about 1.78 and the
    // result does not depend on the orientation at first use.
    return height < width ? w / h : h / w;
}

float DeviceFacts::CalcScreenDiagonalInches(int width, int height, float dpi) {
    // Pixels become inches per side, then Pythagoras gives the diagonal: 1080 x 1920 at 400 dpi is
    // 2.7 by 4.8 inches, about 5.5 across.
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

float DeviceFacts::DPI() {
    return Cached(s_DPI, [this] { return m_Sources->ScreenDpi(); });
}

float DeviceFacts::AspectRatio() {
    return Cached(s_AspectRatio,
                  [this] { return CalcAspectRatio(m_Sources->ScreenWidth(), m_Sources->ScreenHeight()); });
}

float DeviceFacts::DiagonalInches() {
    return Cached(s_DiagonalInches, [this] {
        return CalcScreenDiagonalInches(m_Sources->ScreenWidth(), m_Sources->ScreenHeight(), DPI());
    });
}

int32_t DeviceFacts::ScreenRefreshHz() {
    return Cached(s_ScreenRefreshHz, [this] { return ClampRefreshRate(m_Sources->ScreenRefreshRate()); });
}

// Processor, OS, graphics ----------------------------------------------------

ABI DeviceFacts::CalcABIArch(const std::string& processorType, bool is64BitOS) {
    // The processor's name decides first; the width of the OS matters only for names with neither
    // ARM prefix, which are taken as x86. "ARM64 FP" gives ARM64 whatever is64BitOS says.
    if (processorType.starts_with("ARM64")) return Ostrel::ABI::ARM64;
    if (processorType.starts_with("ARMv7")) return Ostrel::ABI::ARMv7;
    return is64BitOS ? Ostrel::ABI::x86_64 : Ostrel::ABI::x86;
}

ABI DeviceFacts::ABI() {
    return Cached(
        s_ABI, [this] { return CalcABIArch(m_Sources->System().processorType, m_Sources->Is64BitOperatingSystem()); });
}

bool DeviceFacts::Is64Bit() {
    const auto abi = ABI();
    return abi == Ostrel::ABI::ARM64 || abi == Ostrel::ABI::x86_64;
}

SerialVersion DeviceFacts::CalcOSVersion(const engine::SystemFacts& facts) {
    // On macOS the whole OS text is handed to SerialVersion; on other families ExtractOSVersion
    // picks the version out of it.
    if (facts.operatingSystemFamily == engine::OperatingSystemFamily::MacOSX) {
        return SerialVersion(facts.operatingSystem);
    }
    return SerialVersion::ExtractOSVersion(facts.operatingSystem);
}

const SerialVersion& DeviceFacts::OSVersion() {
    return Cached(s_OSVersion, [this] { return CalcOSVersion(m_Sources->System()); });
}

bool DeviceFacts::IsT1Graphics() {
    return Cached(s_IsT1Graphics, [this] { return m_Sources->System().graphicsTier == engine::GraphicsTier::Tier1; });
}

// Brand and model -------------------------------------------------------------

std::pair<std::string, std::string> DeviceFacts::CalcMakeModel(const std::string& deviceModel) {
    if (deviceModel == "n/a") return {};
    const auto split = deviceModel.find_first_of(" -");
    // Without a separator the whole text serves as both brand and model, as with "iPad8,1". With
    // one, only the first counts: "acme X-200" gives "acme" and "X-200", and the separator itself
    // is dropped.
    if (split == std::string::npos) return {deviceModel, deviceModel};
    return {deviceModel.substr(0, split), deviceModel.substr(split + 1)};
}

// Fills both members from one reading of the device model, so whichever of Brand and Model is
// asked first also settles the other. For "n/a" they hold empty text, which still counts as
// computed.
void DeviceFacts::CalcMakeModel() {
    auto [brand, model] = CalcMakeModel(m_Sources->System().deviceModel);
    s_Brand = std::move(brand);
    s_Model = std::move(model);
}

const std::string& DeviceFacts::Brand() {
    if (!s_Brand) CalcMakeModel();
    return *s_Brand;
}

const std::string& DeviceFacts::Model() {
    if (!s_Model) CalcMakeModel();
    return *s_Model;
}

// Tablet and emulator ---------------------------------------------------------

bool DeviceFacts::IsTablet() {
    return Cached(s_IsTablet, [this] {
        // A model with "iPad" in it is a tablet whatever its size. Otherwise the screen must be
        // both large and not too elongated: 10 inches at 1.6 passes, while 6.8 inches at 2.2 is
        // ruled out by its shape. Both limits are strict, so exactly 6.5 inches or a ratio of
        // exactly 2.0 fails.
        if (Model().find("iPad") != std::string::npos) return true;
        return DiagonalInches() > 6.5f && AspectRatio() < 2.0f;
    });
}

bool DeviceFacts::IsBlueStacks() {
    return Cached(s_IsBlueStacks, [this] {
        // Either shared folder is enough; the second is looked for only when the first is absent.
        return m_Sources->DirectoryExists(std::string(BLUESTACKS_DIR_1)) ||
               m_Sources->DirectoryExists(std::string(BLUESTACKS_DIR_2));
    });
}

// Time zone, country, language ------------------------------------------------

base::TimeSpan DeviceFacts::TimezoneOffset() {
    // Taken once for today's date, so a change of zone or of daylight saving later in the run does
    // not show.
    return Cached(s_TimezoneOffset, [this] { return m_Sources->LocalUtcOffset(DateTimes::Today()); });
}

const std::optional<std::string>& DeviceFacts::CountryISOString() {
    // A separate flag is needed here because none is a valid value of the country, so an unset
    // optional cannot tell "not computed" from "replaced by none".
    if (!m_CountryComputed) {
        std::string cached = CountryLookup::CachedValue().value_or("");
        // An empty cached code is treated like a missing one and gives way to the system region.
        s_CountryISO3166a2 = cached.empty() ? m_Sources->System().region : std::move(cached);
        m_CountryComputed = true;
    }
    return s_CountryISO3166a2;
}

bool DeviceFacts::ReplaceCountry(const std::optional<std::string>& value) {
    if (value == s_CountryISO3166a2) return false;
    s_CountryISO3166a2 = value;
    // Marks the country as settled, so that a later CountryISOString returns this value instead of
    // computing over it.
    m_CountryComputed = true;
    return true;
}

std::string DeviceFacts::CalcISO6391() {
    std::string code = Strings::MakeISO6391(static_cast<int32_t>(m_Sources->System().systemLanguage));
    // The Android locale is asked only when the engine's language has no code in the table;
    // without a bridge the result then stays empty.
    if (code.empty()) code = CalcAndroidLocale("getLanguage");
    // Two-letter "FI" is checked against the locale's three-letter code: "FIL" turns it into "TL",
    // while any other answer, including the empty text without a bridge, leaves "FI".
    if (code == "FI" && CalcAndroidLocale("getISO3Language") == "FIL") code = "TL";
    return code;
}

const std::string& DeviceFacts::LanguageISOString() {
    return Cached(s_LangISO6391, [this] { return CalcISO6391(); });
}

// Install ID ------------------------------------------------------------------

std::string DeviceFacts::CalcVendorUDID() {
    // A stored ID wins over the device's own identifier, so the install keeps its ID even if that
    // identifier changes later.
    std::string udid = engine::PlayerPrefs::GetString(VENDOR_UDID_PREF);
    if (!udid.empty()) return udid;
    udid = m_Sources->System().deviceUniqueIdentifier;
    // "n/a" is no identity, so a new GUID takes its place. It differs at each call, which is why
    // it has to be stored below for later runs to find.
    if (udid == "n/a") udid = Strings::MakeGUID();
    engine::PlayerPrefs::SetString(VENDOR_UDID_PREF, udid);
    engine::PlayerPrefs::Save();
    return udid;
}

const std::string& DeviceFacts::UDID() {
    return Cached(s_UDID, [this] { return CalcVendorUDID(); });
}

// Android facts ---------------------------------------------------------------

template <class Fact>
std::string DeviceFacts::AndroidFact(Fact&& fact) {
    if (m_Android == nullptr) return {};
    try {
        return fact(m_Android->Java());
    } catch (const platform::AndroidJavaException&) {
        Qonsole::NFE(std::current_exception());
        return {};
    }
}

std::string DeviceFacts::CalcAndroidIDFA() {
    return AndroidFact([this](platform::AndroidBridge& java) -> std::string {
        const LocalJavaHandle client(java, java.FindClass("com.google.android.gms.ads.identifier.AdvertisingIdClient"));
        const LocalJavaHandle info(java,
                                   java.CallStatic(client.get(), "getAdvertisingIdInfo", {m_Android->Activity()}));
        const auto limited = java.Call(info.get(), "isLimitAdTrackingEnabled");
        // Sets the limit flag as a side effect of fetching the ID. It is written before the early
        // return, so the flag is true exactly when a limited setting emptied the ID; a Java
        // failure earlier on leaves it false.
        s_IsAdTrackingLimited = std::holds_alternative<bool>(limited) && std::get<bool>(limited);
        if (s_IsAdTrackingLimited) return {};
        return TextOf(java.Call(info.get(), "getId"));
    });
}

std::string DeviceFacts::CalcAndroidIDFV() {
    return AndroidFact([this](platform::AndroidBridge& java) -> std::string {
        const LocalJavaHandle resolver(java, java.Call(m_Android->Activity(), "getContentResolver"));
        const LocalJavaHandle secure(java, java.FindClass("android.provider.Settings$Secure"));
        return TextOf(java.CallStatic(secure.get(), "getString", {resolver.get(), std::string("android_id")}));
    });
}

std::string DeviceFacts::CalcAndroidCarrier() {
    return AndroidFact([this](platform::AndroidBridge& java) -> std::string {
        const LocalJavaHandle telephony(java,
                                        java.Call(m_Android->Activity(), "getSystemService", {std::string("phone")}));
        // A device may offer no telephony service; the handle is then empty and must not be called
        // on.
        if (!telephony) return {};
        return TextOf(java.Call(telephony.get(), "getNetworkOperatorName"));
    });
}

std::string DeviceFacts::CalcAndroidBrowser() {
    return AndroidFact([this](platform::AndroidBridge& java) -> std::string {
        const LocalJavaHandle address(java, m_Android->MakeUri(kBrowserProbeAddress));
        // Finds the default browser by asking which activity would open a web address, then reads
        // that activity's label. Nothing is launched.
        const LocalJavaHandle intent(java, m_Android->MakeIntent("android.intent.action.VIEW", {address.get()}));
        const platform::JavaHandle packages = m_Android->PackageManager();
        std::optional<LocalJavaHandle> flags;
        std::optional<LocalJavaHandle> resolved;
        // The two branches ask the same question through different overloads: below 33 the flags
        // go as a plain int, from 33 on as a flags object built from a 64-bit value. The handles
        // are declared outside the branches because the resolved one is still needed for the
        // label.
        if (OSVersion()[0] < 33) {
            resolved.emplace(java, java.Call(packages, "resolveActivity", {intent.get(), kMatchDefaultOnly}));
        } else {
            flags.emplace(java, java.CallStatic(m_Android->classes().ResolveInfoFlags(), "of",
                                                {static_cast<int64_t>(kMatchDefaultOnly)}));
            resolved.emplace(java, java.Call(packages, "resolveActivity", {intent.get(), flags->get()}));
        }
        if (!*resolved) return {};
        const LocalJavaHandle label(java, java.Call(resolved->get(), "loadLabel", {packages}));
        if (!label) return {};
        // loadLabel returns a CharSequence, not a String, so it takes a toString call to get text
        // that TextOf accepts.
        return TextOf(java.Call(label.get(), "toString"));
    });
}

std::string DeviceFacts::CalcAndroidLocale(const char* method) {
    // Upper-casing happens outside AndroidFact, so CalcISO6391 can compare against "FI" and "FIL"
    // directly; empty text passes through unchanged.
    return UpperInvariant(AndroidFact([this, method](platform::AndroidBridge& java) -> std::string {
        return TextOf(java.Call(m_Android->SystemLocale(), method));
    }));
}

const std::string& DeviceFacts::IDFA() {
    return Cached(s_IDFA, [this] { return CalcAndroidIDFA(); });
}

bool DeviceFacts::IsTrackingLimited() {
    // Called for its side effect: the flag has no meaning until CalcAndroidIDFA has run. Later
    // calls find the ID cached and just read the flag.
    IDFA();
    return s_IsAdTrackingLimited;
}

const std::string& DeviceFacts::IDFV() {
    return Cached(s_IDFV, [this] { return CalcAndroidIDFV(); });
}

const std::string& DeviceFacts::Carrier() {
    // Trimming comes before caching, so a name made of blanks is kept as empty text.
    return Cached(s_Carrier, [this] { return Trimmed(CalcAndroidCarrier()); });
}

const std::string& DeviceFacts::Browser() {
    return Cached(s_Browser, [this] { return Trimmed(CalcAndroidBrowser()); });
}

}  // namespace Quellix::Ostrel
