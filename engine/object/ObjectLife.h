#pragma once
// What stays behind when an engine object goes: its instance id and whether
// it is still alive. Every Ref to the object shares it.

#include <atomic>

namespace engine {

class ObjectLife {
public:
    explicit ObjectLife(int instanceId) : instanceId_(instanceId) {}

    bool alive() const { return alive_.load(std::memory_order_acquire); }
    int instanceId() const { return instanceId_; }

private:
    friend class Object;
    void End() { alive_.store(false, std::memory_order_release); }

    std::atomic<bool> alive_{true};
    const int instanceId_;
};

}  // namespace engine
