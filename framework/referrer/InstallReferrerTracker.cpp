/*
 * Start gives a new bridge its listeners and, if the stored flag allows, starts the query. Each
 * listener only queues an action through OnMainThread; for a success that action cuts the two
 * parameters out of the address with ParameterOf and stores them. The listeners hold no pointer to
 * the component, so an action already queued still runs after the component is gone, while
 * OnDisable and OnDestroy stop further outcomes at the bridge.
 */
#include "framework/referrer/InstallReferrerTracker.h"

#include "engine/log/Debug.h"
#include "framework/ambit/TextSplit.h"
#include "framework/files/UserDefaults.h"
#include "framework/threading/GlobalDispatcher.h"

#include <functional>

namespace Quellix::InstallReferrerTracker {
namespace {

using Ambit::UserDefaults;

// An outcome reaches the preferences and the log on the main thread only;
// without the framework's dispatcher (no application root) it is dropped.
void OnMainThread(std::function<void()> action) {
    // Caught here because this runs inside the native side's callback, which the exception would
    // otherwise pass through.
    try {
        GlobalDispatcher::InvokeAsync(std::move(action));
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("The install referrer's outcome was dropped: ") + error.what());
    }
}

void OnSuccessful(const std::string& referrerUrl) {
    // The address is copied into the action, since the reference may end with the callback, before
    // the main thread gets to it.
    OnMainThread([referrerUrl] {
        InstallReferrerTracker::SetInstallReferrerSource(
            InstallReferrerTracker::ParameterOf(referrerUrl, "utm_source"));
        InstallReferrerTracker::SetInstallReferrerMedium(
            InstallReferrerTracker::ParameterOf(referrerUrl, "utm_medium"));
    });
}

// Only the pointer is kept, so the line must outlive every queued action, as a string literal
// does.
InstallReferrerAndroidBridge::Listener LogLine(const char* line) {
    return [line] { OnMainThread([line] { engine::Debug::Log(line); }); };
}

}  // namespace

std::string InstallReferrerTracker::InstallReferrerSource() {
    return UserDefaults::GetString(REFERRER_URL_SOURCE_KEY, "");
}
void InstallReferrerTracker::SetInstallReferrerSource(std::string_view source) {
    UserDefaults::SetString(REFERRER_URL_SOURCE_KEY, source);
}
std::string InstallReferrerTracker::InstallReferrerMedium() {
    return UserDefaults::GetString(REFERRER_URL_MEDIUM_KEY, "");
}
void InstallReferrerTracker::SetInstallReferrerMedium(std::string_view medium) {
    UserDefaults::SetString(REFERRER_URL_MEDIUM_KEY, medium);
}

// For "utm_source=a=b&utm_medium=c" and "utm_source", the first part matches with its "=" at 10,
// the rest is "a=b", and the result is "a". The first match decides; a later part of the same name
// is not read.
std::string InstallReferrerTracker::ParameterOf(std::string_view referrerUrl, std::string_view name) {
    for (const std::string_view part : Ambit::SplitText(referrerUrl, "&")) {
        const std::size_t equals = part.find('=');
        if (part.substr(0, equals) != name) continue;
        // Must come before the next step: npos + 1 wraps to 0, and the name itself would be
        // returned as the value.
        if (equals == std::string_view::npos) return {};
        const std::string_view rest = part.substr(equals + 1);
        return std::string(rest.substr(0, rest.find('=')));
    }
    return {};
}

void InstallReferrerTracker::Start() {
    _InstallReferrerAndroidBridge = std::make_unique<InstallReferrerAndroidBridge>();
    // Set before StartConnection, because the outcome comes on another thread and may be quick.
    _InstallReferrerAndroidBridge->SetListeners(&OnSuccessful,
                                                LogLine("-=-=-=->>> Install Referrer Connection Not Supported!"),
                                                LogLine("-=-=-=->>> Install Referrer Connection Unavailable"),
                                                LogLine("-=-=-=->>> Install Referrer Connection Failed"));
    if (UserDefaults::GetInt(REFERRER_DID_EXECUTE, 0) == 1) return;
    UserDefaults::SetInt(REFERRER_DID_EXECUTE, 1);
    UserDefaults::Save();
    _InstallReferrerAndroidBridge->StartConnection();
}

void InstallReferrerTracker::OnDisable() {
    if (_InstallReferrerAndroidBridge) _InstallReferrerAndroidBridge->ClearListeners();
}

void InstallReferrerTracker::OnDestroy() {
    if (_InstallReferrerAndroidBridge) _InstallReferrerAndroidBridge->ClearListeners();
}

}  // namespace Quellix::InstallReferrerTracker
