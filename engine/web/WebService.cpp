#include "engine/web/WebService.h"

#include <algorithm>

#include "engine/web/WebRequest.h"

namespace engine {

WebService::WebService(FileCalls& calls, LogService& log, std::unique_ptr<WebTransport> transport)
    : calls_(calls), transport_(transport != nullptr ? std::move(transport) : MakeDefaultWebTransport(log)) {}

WebService::~WebService() {
    // No transfer outlives the back end; nothing is called back while the engine ends.
    for (const std::shared_ptr<WebRequest>& request : inFlight_) request->Detach();
}

void WebService::Send(const std::shared_ptr<WebRequest>& request) {
    inFlight_.push_back(request);
    request->Start(*this, *transport_, calls_);
}

void WebService::Pump() {
    transport_->Pump();
    if (inFlight_.empty()) return;
    // Requests refused before they went out end here too, a frame after their send.
    for (const std::shared_ptr<WebRequest>& request : std::vector(inFlight_)) {
        if (request->notSent_ && !request->isDone()) {
            request->Finish(WebRequest::Result::ConnectionError, *request->notSent_);
        }
    }
    std::erase_if(inFlight_, [](const std::shared_ptr<WebRequest>& request) { return request->isDone(); });
}

}  // namespace engine
