/*
 * Ties the end of a web request to a promise. The completion callback is attached before the
 * request is sent, and it only settles the promise; consumers are called when the promise is
 * stepped.
 */
#include "core/promises/WebRequests.h"

#include <exception>
#include <utility>

namespace Quellix::Ostrel {

WebRequests::TextPromise WebRequests::PromiseText(engine::WebService& service,
                                                  std::shared_ptr<engine::WebRequest> request,
                                                  std::optional<std::string> errorSubstring, TextPromise promise) {
    if (!promise) promise = Promise<std::string>::Make();
    if (service.internetReachability() == engine::NetworkReachability::NotReachable) {
        promise->Forget();
        return promise;
    }
    request->OnComplete([promise, errorSubstring = std::move(errorSubstring)](engine::WebRequest& done) {
        try {
            if (!Succeeded(&done)) {
                promise->FailWith(done.error());
                return;
            }
            // Maybe stores a value only while the promise is pending, so the body must go in
            // before Fail or Complete.
            promise->Maybe(done.text());
            // An empty substring would be found in every body, so it counts as no check.
            if (errorSubstring && !errorSubstring->empty() && done.text().find(*errorSubstring) != std::string::npos) {
                promise->Fail();  // the body stays the value
            } else {
                promise->Complete();
            }
        } catch (...) {
            promise->FailWith(std::current_exception());
        }
    });
    try {
        request->SendWebRequest(service);
    } catch (...) {
        promise->FailWith(std::current_exception());
    }
    return promise;
}

}  // namespace Quellix::Ostrel
