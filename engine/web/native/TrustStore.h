#pragma once
// The system's trusted authorities, where libcurl finds them, read on a
// thread of their own: reading the system's bundle takes long enough to stall
// a frame. Every TLS context of the transfers that trust them shares the one
// store.

#include <atomic>

#include "engine/threads/ThreadGroup.h"

struct x509_store_st;

namespace engine {

class TrustStore {
public:
    // Starts reading.
    TrustStore();
    // Waits for the reading to end.
    ~TrustStore();
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;

    // Without waiting: whether the reading has ended.
    bool ready() const { return ready_.load(std::memory_order_acquire); }
    // Waits until ready: the store, or none when nothing could be read.
    x509_store_st* Store();

private:
    void Read();

    x509_store_st* store_ = nullptr;
    std::atomic<bool> ready_{false};
    ThreadGroup reader_;
};

}  // namespace engine
