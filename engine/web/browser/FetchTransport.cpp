// The page build's web back end. The browser's fetch is not wired in yet:
// every request ends, on the next pump, as a connection error with a text
// that says so, the way a request the network refused ends.

#include <map>
#include <memory>

#include "engine/web/WebTransport.h"

namespace engine {

namespace {

class FetchTransport final : public WebTransport {
public:
    TransferId Start(const WebTransferSpec& /*spec*/, WebTransportSink& sink) override {
        const TransferId id = nextId_++;
        pending_.emplace(id, &sink);
        return id;
    }

    void Pump() override {
        // Taken out first: a sink may start a new request from its OnEnd.
        std::map<TransferId, WebTransportSink*> ending;
        ending.swap(pending_);
        WebTransferEnd end;
        end.error = "Web requests are not available in the browser build yet.";
        for (const auto& [id, sink] : ending) sink->OnEnd(end);
    }

    void Abort(TransferId id) override { pending_.erase(id); }
    std::size_t Running() const override { return pending_.size(); }

private:
    TransferId nextId_ = 1;
    std::map<TransferId, WebTransportSink*> pending_;
};

}  // namespace

std::unique_ptr<WebTransport> MakeDefaultWebTransport() { return std::make_unique<FetchTransport>(); }

}  // namespace engine
