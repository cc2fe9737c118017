#include "platform/android/AndroidDevice.h"

#include "base/Guid.h"
#include "engine/files/FileService.h"
#include "platform/android/AndroidJavaException.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// These names are the registry's keys and must match what callers pass to FindClass exactly. A
// nested class is written with `$`, as in Java's binary names.
constexpr const char* kIdentityClass = "com.quellix.ambitplugins.security.AndroidIdentity";
constexpr const char* kRegionClass = "com.quellix.ambitplugins.utils.Region";
constexpr const char* kFeatureClass = "com.quellix.ambitplugins.enablefeature.EnableFeature";
constexpr const char* kReferrerClass = "com.quellix.ambitplugins.utils.InstallReferrerTracker";
constexpr const char* kVersionClass = "android.os.Build$VERSION";
constexpr const char* kAdvertisingClass = "com.google.android.gms.ads.identifier.AdvertisingIdClient";
constexpr const char* kAdvertisingInfoClass = "com.google.android.gms.ads.identifier.AdvertisingIdClient$Info";
constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kResolverClass = "android.content.ContentResolver";
constexpr const char* kTelephonyClass = "android.telephony.TelephonyManager";
constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";
constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kSecureClass = "android.provider.Settings$Secure";
constexpr const char* kLocaleClass = "java.util.Locale";
constexpr const char* kUriClass = "android.net.Uri";
constexpr const char* kResolveInfoFlagsClass = "android.content.pm.PackageManager$ResolveInfoFlags";
constexpr const char* kResolveInfoClass = "android.content.pm.ResolveInfo";
constexpr const char* kCharSequenceClass = "java.lang.CharSequence";

// The reference points into `arguments` and lives no longer than they do. A missing argument and
// one of another type give the same Java error.
const std::string& TextArgument(const AndroidBridge::Arguments& arguments, std::size_t index, const char* method) {
    if (index >= arguments.size() || !std::holds_alternative<std::string>(arguments[index])) {
        throw AndroidJavaException(std::string("java.lang.IllegalArgumentException: ") + method + " takes a string");
    }
    return std::get<std::string>(arguments[index]);
}

// Three-letter ISO 639-2 codes of the languages the game is offered in; others give the two letters back.
std::string Iso3Language(const std::string& language) {
    static const std::pair<const char*, const char*> table[] = {
        {"en", "eng"}, {"de", "deu"}, {"fr", "fra"}, {"es", "spa"}, {"it", "ita"},
        {"pt", "por"}, {"ru", "rus"}, {"tr", "tur"}, {"pl", "pol"}, {"ja", "jpn"},
        {"ko", "kor"}, {"zh", "zho"}, {"fi", "fin"}, {"nl", "nld"}, {"sv", "swe"},
    };
    // The comparison is case-sensitive: "de" gives "deu", while "DE" or an unlisted "da" comes
    // back unchanged.
    for (const auto& [two, three] : table) {
        if (language == two) return three;
    }
    return language;
}

}  // namespace

// Starts from US and "en" and replaces each half only when the text offers a plausible one.
// "pt_BR.UTF-8" is cut to "pt_BR" and gives "pt" and "BR"; "C.UTF-8" is cut to "C" and leaves both
// defaults.
LocaleFacts LocaleFacts::FromText(std::string_view locale) {
    LocaleFacts facts{"US", "en"};
    // Without a "." or "@" this is npos, and substr then takes the whole text; the language below
    // relies on the same when there is no "_".
    const std::size_t end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    const std::size_t separator = name.find('_');
    const std::string_view language = name.substr(0, separator);
    if (language.size() >= 2 && language.size() <= 3 && language != "C" && language != "POSIX") {
        facts.language.clear();
        // The cast matters because std::tolower is undefined for negative char values.
        for (const char c : language) facts.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Without this check npos + 1 would wrap to 0 and the language would be read as the country:
    // "de" would give "DE" instead of keeping "US".
    if (separator != std::string_view::npos) {
        const std::string_view country = name.substr(separator + 1);
        // Longer regions are passed over, so "es_419" gives "es" with the default "US".
        if (country.size() == 2) {
            facts.country.clear();
            for (const char c : country)
                facts.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return facts;
}

LocaleFacts LocaleFacts::FromEnvironment() {
    // The first variable that is set and not empty decides alone: with LC_ALL=C and LANG=de_DE the
    // result is "en" and "US", not German.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return FromText(value);
    }
    return FromText("");
}

AndroidDevice::AndroidDevice(AndroidBridge& bridge, engine::FileService& files, AndroidDeviceSettings settings)
    : bridge_(bridge), files_(files), settings_(std::move(settings)) {
    // The locale variables are read during registration, so changing the environment later does
    // not alter the answers.
    RegisterPlugins();
    RegisterSystem();
}

AndroidDevice::~AndroidDevice() {
    // A running referrer report reaches bridge_ and settings_ through `this`, so it has to end
    // before they go.
    WaitForReferrer();
    bridge_.Release(activity_);
}

std::vector<std::string> AndroidDevice::featureCalls() const {
    // Returns a copy, because features may be recorded from another thread while the caller reads
    // the list.
    const std::lock_guard lock(mutex_);
    return featureCalls_;
}

void AndroidDevice::WaitForReferrer() { workers_.Join(); }

void AndroidDevice::CheckFailing(std::string_view className, std::string_view method) const {
    // Entries of the failing set are the class name, a dot and the method, such as
    // "android.provider.Settings$Secure.getString".
    const std::string name = std::string(className) + "." + std::string(method);
    if (settings_.failing.contains(name)) {
        throw AndroidJavaException("java.lang.RuntimeException: " + name + " failed");
    }
}

std::string AndroidDevice::UniqueIdentifier() {
    // Held from the check to the write, so two threads asking for the first time get the same
    // identifier.
    const std::lock_guard lock(mutex_);
    const std::filesystem::path file = settings_.persistentDataPath / kIdentityFile;
    if (files_.Exists(file)) {
        std::string kept = files_.ReadAllText(file);
        // A kept identifier is returned in "D" form however the file spells it. Text that does not
        // parse counts as no identifier, and the file is replaced below.
        if (base::Guid parsed; base::Guid::TryParse(kept, parsed)) return parsed.ToString("D");
    }
    std::string made = base::Guid::NewGuid().ToString("D");
    files_.CreateDirectory(settings_.persistentDataPath);
    files_.Replace(file, made);
    return made;
}

void AndroidDevice::Report(JavaHandle callback) {
    // Exactly one callback method is called per report, and only success carries the URL. The
    // callback must have the method of the configured outcome, or Call throws.
    switch (settings_.referrerOutcome) {
        case InstallReferrerOutcome::Successful:
            bridge_.Call(callback, "onInstallReferrerResponseSuccessful", {settings_.referrerUrl});
            break;
        case InstallReferrerOutcome::NotSupported:
            bridge_.Call(callback, "onInstallReferrerResponseNotSupported");
            break;
        case InstallReferrerOutcome::Unavailable: bridge_.Call(callback, "onInstallReferrerResponseUnavailable"); break;
        case InstallReferrerOutcome::Disconnected:
            bridge_.Call(callback, "onInstallReferrerResponseDisconnected");
            break;
    }
}

void AndroidDevice::RegisterPlugins() {
    bridge_.Register(
        {kIdentityClass,
         {{"getUniqueIdentifier", [this](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
               CheckFailing(kIdentityClass, "getUniqueIdentifier");
               return UniqueIdentifier();
           }}}});

    const LocaleFacts locale = LocaleFacts::FromEnvironment();
    // A configured country wins over the locale's. The lambdas below hold their own copy, so both
    // methods answer the same fixed value.
    const std::string country = settings_.country.empty() ? locale.country : settings_.country;
    bridge_.Register({kRegionClass,
                      {{"getRegion",
                        [this, country](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
                            CheckFailing(kRegionClass, "getRegion");
                            return country;
                        }},
                       {"getLocaleCountry",
                        [this, country](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
                            CheckFailing(kRegionClass, "getLocaleCountry");
                            return country;
                        }}}});

    // Builds both feature methods from one body. For "enable" and the key "x" it checks the
    // failing entry ending in ".enableFeature" and then records "enable:x"; a call that fails is
    // not recorded.
    auto record = [this](const char* kind) {
        return [this, kind](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments& arguments) -> JavaValue {
            CheckFailing(kFeatureClass, std::string(kind) + "Feature");
            const std::string& key = TextArgument(arguments, 0, kind);
            const std::lock_guard lock(mutex_);
            featureCalls_.push_back(std::string(kind) + ":" + key);
            return {};
        };
    };
    bridge_.Register({kFeatureClass, {{"enableFeature", record("enable")}, {"disableFeature", record("disable")}}});

    AndroidBridge::StandInClass referrer{kReferrerClass};
    referrer.constructor = [](AndroidBridge& bridge, JavaHandle self,
                              const AndroidBridge::Arguments& arguments) -> JavaValue {
        // The variant is checked before std::get, so a wrong argument surfaces as a Java error and
        // not as std::bad_variant_access.
        if (arguments.size() != 1 || !std::holds_alternative<JavaHandle>(arguments[0])) {
            throw AndroidJavaException("java.lang.IllegalArgumentException: InstallReferrerTracker takes a callback");
        }
        // The tracker keeps its own handle on the callback for as long as it lives.
        bridge.State(self) = std::make_shared<JavaHandle>(bridge.Retain(std::get<JavaHandle>(arguments[0])));
        return {};
    };
    referrer.methods["connect"] = [this](AndroidBridge& bridge, JavaHandle self,
                                         const AndroidBridge::Arguments&) -> JavaValue {
        CheckFailing(kReferrerClass, "connect");
        // any_cast needs the exact type the constructor stored, so the two must change together.
        const auto callback = std::any_cast<std::shared_ptr<JavaHandle>>(bridge.State(self));
        // The worker gets a handle of its own, so the callback stays reachable even if other
        // handles on it are released before the report runs.
        const JavaHandle own = bridge.Retain(*callback);
        // connect returns without waiting for the answer, and each call to it produces one report.
        workers_.Start([this, own] {
            Report(own);
            bridge_.Release(own);
        });
        return {};
    };
    bridge_.Register(std::move(referrer));
}

void AndroidDevice::RegisterSystem() {
    // The braces here follow the order of StandInClass: name, static methods, static fields,
    // constructor, instance methods. Empty braces leave a part out.
    bridge_.Register({kVersionClass, {}, {{"SDK_INT", static_cast<std::int32_t>(settings_.apiLevel)}}});

    bridge_.Register({kAdvertisingInfoClass,
                      {},
                      {},
                      {},
                      {{"isLimitAdTrackingEnabled",
                        [this](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
                            return settings_.limitAdTracking;
                        }},
                       {"getId", [this](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
                            return settings_.advertisingId;
                        }}}});
    bridge_.Register({kAdvertisingClass,
                      {{"getAdvertisingIdInfo",
                        [this](AndroidBridge& bridge, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
                            CheckFailing(kAdvertisingClass, "getAdvertisingIdInfo");
                            // The info object holds no state; its methods read the settings when
                            // called.
                            return bridge.MakeObject(kAdvertisingInfoClass);
                        }}}});

    // Makes a method that ignores its arguments and returns a new object under a handle the caller
    // must release. The class is looked up at the time of the call, so it may be registered later
    // than the method that returns it.
    auto makes = [](const char* className) {
        return [className](AndroidBridge& bridge, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
            return bridge.MakeObject(className);
        };
    };
    bridge_.Register({kResolverClass});
    AndroidBridge::StandInClass intent{kIntentClass};
    // NewObject refuses a class without a constructor, so intents need this one even though it
    // does nothing.
    intent.constructor = [](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue { return {}; };
    bridge_.Register(std::move(intent));
    bridge_.Register({kUriClass, {{"parse", makes(kUriClass)}}});
    bridge_.Register({kResolveInfoFlagsClass, {{"of", makes(kResolveInfoFlagsClass)}}});
    bridge_.Register({kCharSequenceClass,
                      {},
                      {},
                      {},
                      {{"toString", [this](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
                            return settings_.browser;
                        }}}});
    // The browser's name is reached in steps: resolveActivity gives a ResolveInfo, its loadLabel a
    // CharSequence, and that one's toString the configured text.
    bridge_.Register({kResolveInfoClass, {}, {}, {}, {{"loadLabel", makes(kCharSequenceClass)}}});
    bridge_.Register(
        {kTelephonyClass,
         {},
         {},
         {},
         {{"getNetworkOperatorName", [this](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
               return settings_.carrier;
           }}}});
    bridge_.Register(
        {kPackageManagerClass,
         {},
         {},
         {},
         {{"resolveActivity",
           [this](AndroidBridge& bridge, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
               CheckFailing(kPackageManagerClass, "resolveActivity");
               // No configured browser means that nothing resolves, which callers see as an empty
               // value instead of an object.
               if (settings_.browser.empty()) return {};
               return bridge.MakeObject(kResolveInfoClass);
           }},
          {"getLaunchIntentForPackage",
           [this](AndroidBridge& bridge, JavaHandle, const AndroidBridge::Arguments& arguments) -> JavaValue {
               CheckFailing(kPackageManagerClass, "getLaunchIntentForPackage");
               // A package outside the installed set gives an empty value; a missing or non-string
               // name is an error.
               if (!settings_.installedPackages.contains(TextArgument(arguments, 0, "getLaunchIntentForPackage")))
                   return {};
               return bridge.MakeObject(kIntentClass);
           }}}});
    bridge_.Register({kActivityClass,
                      {},
                      {},
                      {},
                      {{"getContentResolver", makes(kResolverClass)},
                       {"getPackageManager", makes(kPackageManagerClass)},
                       {"getSystemService",
                        [](AndroidBridge& bridge, JavaHandle, const AndroidBridge::Arguments& arguments) -> JavaValue {
                            // "phone" is the one service known here; other names give an empty
                            // value.
                            if (TextArgument(arguments, 0, "getSystemService") != "phone") return {};
                            return bridge.MakeObject(kTelephonyClass);
                        }}}});
    // The activity lives with the device; each read of the field gives a handle of the caller's own.
    activity_ = bridge_.MakeObject(kActivityClass);
    // The order matters: the activity's class has to be registered before MakeObject, and the
    // handle has to exist before the field copies it. That handle counts as one in liveHandles()
    // while the device lives.
    bridge_.Register({kPlayerClass, {}, {{"currentActivity", activity_}}});

    bridge_.Register(
        {kSecureClass,
         {{"getString", [this](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments& arguments) -> JavaValue {
               CheckFailing(kSecureClass, "getString");
               // The setting's name is the second argument; the first is not looked at. Names
               // other than "android_id" give an empty value.
               if (TextArgument(arguments, 1, "getString") != "android_id") return {};
               return settings_.androidId;
           }}}});

    const LocaleFacts locale = LocaleFacts::FromEnvironment();
    // Language and country are overridden separately: a configured "de" with LANG=fr_CA and no
    // configured country gives "de" and "CA".
    const std::string language = settings_.language.empty() ? locale.language : settings_.language;
    const std::string country = settings_.country.empty() ? locale.country : settings_.country;
    bridge_.Register(
        {kLocaleClass,
         {{"getDefault", makes(kLocaleClass)}},
         {},
         {},
         {{"getLanguage",
           [language](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue { return language; }},
          {"getISO3Language",
           [language](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue {
               // Derived from the same language as getLanguage, so the two agree; a language
               // outside the table gives the same code from both.
               return Iso3Language(language);
           }},
          {"getCountry",
           [country](AndroidBridge&, JavaHandle, const AndroidBridge::Arguments&) -> JavaValue { return country; }}}});
}

}  // namespace platform
