/*
 * Records the request, then posts one of the two callbacks, skipping an empty one.
 */
#include "platform/signin/AccountSignIn.h"

namespace platform {

void AccountSignIn::SignIn(const std::string& webClientId, Success success, Failure failure) {
    requests_.push_back(webClientId);
    if (settings_.account) {
        // The account is copied now, so a later SetSettings does not alter this answer.
        mainThread_.Post([account = *settings_.account, success = std::move(success)] {
            if (success) success(account);
        });
    } else {
        mainThread_.Post([error = settings_.error, failure = std::move(failure)] {
            if (failure) failure(error);
        });
    }
}

}  // namespace platform
