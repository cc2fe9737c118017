/*
 * Keeps a list of consent providers by address and owns none of them. Providers join through the
 * static call, and their base destructor takes them out again.
 */
#include "framework/device/UserConsentManager.h"

#include "engine/log/Debug.h"
#include "framework/ambit/FullTypeName.h"
#include "framework/app/ApplicationInfo.h"

#include <algorithm>
#include <typeinfo>

namespace Quellix::UserConsent {

// The derived part is already gone here, so Remove may only compare the address. A provider that
// never joined is simply not found.
IUserConsent::~IUserConsent() { UserConsentManager::SharedInstance().Remove(*this); }

std::string IUserConsent::ToString() const { return Ambit::FullTypeName(typeid(*this)); }

UserConsentManager& UserConsentManager::SharedInstance() {
    static UserConsentManager _sharedInstance;
    return _sharedInstance;
}

void UserConsentManager::AddGDPRCompliatProvider(IUserConsent& provider) {
    std::vector<const IUserConsent*>& providers = SharedInstance().providers_;
    // Identity is the address: two providers of the same type both join.
    if (std::find(providers.begin(), providers.end(), &provider) != providers.end()) return;
    if (BuildInfo::IsDebugBuild()) engine::Debug::Log("Added to User Consent: " + provider.ToString());
    providers.push_back(&provider);
}

void UserConsentManager::Remove(const IUserConsent& provider) { std::erase(providers_, &provider); }

}  // namespace Quellix::UserConsent
