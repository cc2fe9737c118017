#pragma once
// A web request of the engine as a promise of its reply text. The caller
// builds the request whole (address, method, body, headers, time-out); the
// promise settles when it ends and delivers its callbacks when stepped
// (AwaitRoutine). Failures reach the caller as a failed promise, never as an
// exception:
//   no internet                      forgotten
//   sending raises                   failed with that error
//   result not success               failed, value the request's error text
//   body holds errorSubstring        failed, value the body
//   otherwise                        succeeded with the body

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/promises/Promise.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebService.h"

namespace Quellix::Ostrel {

class WebRequests {
public:
    using TextPromise = std::shared_ptr<Promise<std::string>>;

    // promise none: a new one with the default failure callback.
    static TextPromise PromiseText(engine::WebService& service, std::shared_ptr<engine::WebRequest> request,
                                   std::optional<std::string> errorSubstring = std::nullopt,
                                   TextPromise promise = nullptr);
    static bool Succeeded(const engine::WebRequest* request) {
        return request != nullptr && request->result() == engine::WebRequest::Result::Success;
    }
};

}  // namespace Quellix::Ostrel
