#pragma once
// Asks the native install-referrer facility once per installation for the
// address that led to the install, and keeps its "utm_source" and
// "utm_medium" parameters in the preferences. The asked flag is stored (and
// saved) before the query, so a failed one is not repeated. The outcome
// arrives on the native side's thread and is handed to the main thread
// (GlobalDispatcher) before it touches the preferences or the log.

#include "framework/ambit/QuellixBehaviour.h"
#include "framework/referrer/InstallReferrerAndroidBridge.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quellix::InstallReferrerTracker {

class InstallReferrerTracker : public Ambit::QuellixBehaviour {
public:
    static constexpr std::string_view REFERRER_URL_SOURCE_KEY = "referrerURLSourceKey";
    static constexpr std::string_view REFERRER_URL_MEDIUM_KEY = "referrerURLMediumKey";
    static constexpr std::string_view REFERRER_DID_EXECUTE = "referrerDidExecuteKey";

    // The stored texts, empty when none is stored; writes are not saved at once.
    static std::string InstallReferrerSource();
    static void SetInstallReferrerSource(std::string_view source);
    static std::string InstallReferrerMedium();
    static void SetInstallReferrerMedium(std::string_view medium);

    // The value of the address's parameter `name`: in the first "&"-separated
    // part whose name (the text before its first "=") is `name`, the text
    // after that "=" up to the next one; empty when there is none.
    static std::string ParameterOf(std::string_view referrerUrl, std::string_view name);

    const InstallReferrerAndroidBridge* Bridge() const { return _InstallReferrerAndroidBridge.get(); }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<InstallReferrerAndroidBridge> _InstallReferrerAndroidBridge;
};

}  // namespace Quellix::InstallReferrerTracker
