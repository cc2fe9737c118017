#pragma once
// The Google account sign-in plug-in: answers each sign-in with the
// configured account or error text, on the main thread (through
// MainThreadCalls, never inside the call). The web client id of each
// request is recorded; nothing of the account is logged.

#include "platform/MainThreadCalls.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SignInAccount {
    std::string id;
    std::string token;
    std::string email;
    std::string displayName;
    std::string familyName;
    std::string photoUrl;
};

struct AccountSignInSettings {
    // None: every sign-in fails with `error`.
    std::optional<SignInAccount> account;
    std::string error = "Sign in canceled";
};

class AccountSignIn {
public:
    using Success = std::function<void(const SignInAccount&)>;
    using Failure = std::function<void(const std::string&)>;

    AccountSignIn(MainThreadCalls& mainThread, AccountSignInSettings settings)
        : mainThread_(mainThread), settings_(std::move(settings)) {}

    void SignIn(const std::string& webClientId, Success success, Failure failure);
    // Tests change the outcome between sign-ins.
    void SetSettings(AccountSignInSettings settings) { settings_ = std::move(settings); }
    const std::vector<std::string>& requests() const { return requests_; }

private:
    MainThreadCalls& mainThread_;
    AccountSignInSettings settings_;
    std::vector<std::string> requests_;
};

}  // namespace platform
