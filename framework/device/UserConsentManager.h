#pragma once
// The providers that take part in the user's consent handling (analytics
// networks, ad providers), each once, in the order they joined. Nothing
// reads the registry back; it records who takes part. A provider leaves it
// when it is destroyed. Main thread only.

#include <string>
#include <vector>

namespace Quellix::UserConsent {

class IUserConsent {
public:
    virtual ~IUserConsent();
    // The provider's full type name.
    virtual std::string ToString() const;

protected:
    IUserConsent() = default;
    IUserConsent(const IUserConsent&) = default;
    IUserConsent& operator=(const IUserConsent&) = default;
};

class UserConsentManager {
public:
    static UserConsentManager& SharedInstance();
    // Nothing when the provider is in already.
    static void AddGDPRCompliatProvider(IUserConsent& provider);

    const std::vector<const IUserConsent*>& Providers() const { return providers_; }

private:
    friend class IUserConsent;
    void Remove(const IUserConsent& provider);

    std::vector<const IUserConsent*> providers_;
};

}  // namespace Quellix::UserConsent
