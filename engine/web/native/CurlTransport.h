#pragma once
// The libcurl back end: one multi handle, pumped without blocking. TLS
// verification stays on (peer and host name); only http and https are
// spoken, redirects included.

#include <map>
#include <memory>

#include "engine/web/WebTransport.h"

namespace engine {

class CurlTransport final : public WebTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    TransferId Start(const WebTransferSpec& spec, WebTransportSink& sink) override;
    void Pump() override;
    void Abort(TransferId id) override;
    std::size_t Running() const override { return transfers_.size(); }

private:
    struct Transfer;

    void* multi_;
    TransferId nextId_ = 1;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
