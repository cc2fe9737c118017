#pragma once
// The libcurl back end: one multi handle, pumped without blocking. TLS
// verification stays on (peer and host name); only http and https are
// spoken, redirects included. The system's trusted authorities are read
// once, off the main thread (TrustStore), as the first transfer that trusts
// them starts; an https transfer waits, unstarted, until they are. A file of
// authorities of a request's own is read by libcurl.

#include <map>
#include <memory>
#include <vector>

#include "engine/web/WebTransport.h"

namespace engine {

class TrustStore;

class CurlTransport final : public WebTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    TransferId Start(const WebTransferSpec& spec, WebTransportSink& sink) override;
    void Pump() override;
    void Abort(TransferId id) override;
    std::size_t Running() const override { return transfers_.size(); }

    // One transfer: what libcurl's callbacks are given.
    struct Transfer;

private:
    TrustStore& SystemTrust();
    void StartWaiting();

    void* multi_;
    TransferId nextId_ = 1;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
    std::vector<TransferId> waiting_;  // https transfers whose authorities are still being read
    std::unique_ptr<TrustStore> systemTrust_;
};

}  // namespace engine
