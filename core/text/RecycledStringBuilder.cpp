#include "core/text/RecycledStringBuilder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/application/Application.h"
#include "engine/log/LogService.h"
#include "engine/runtime/Engine.h"

namespace Quellix::Ostrel {

namespace {

// UNEMPLOYED is a stack of idle builders whose top is s_Next.
struct Pool {
    std::mutex lock;
    std::array<std::optional<std::string>, RecycledStringBuilder::POOL_SIZE> UNEMPLOYED;
    int32_t s_Next = 0;

    // The engine whose low-memory notice shrinks the pool; for identity only.
    const engine::Engine* hookedEngine = nullptr;

    Pool() {
        UNEMPLOYED[0].emplace();
        UNEMPLOYED[0]->reserve(RecycledStringBuilder::MIN_CAPACITY);
    }
    // Called under the lock: registers OnLowMemory with the running engine
    // the first time the pool is used on its main thread.
    void RegisterLowMemoryHook() {
        engine::Engine* current = engine::Engine::TryCurrent();
        if (current == nullptr || current == hookedEngine || !current->log().IsMainThread()) return;
        engine::Application::lowMemory().Add(&RecycledStringBuilder::OnLowMemory);
        hookedEngine = current;
        // Forgets the engine when it goes: a later engine may be made at the same address.
        current->AddService(std::make_unique<EngineGone>());
    }

    struct EngineGone {
        ~EngineGone();
    };
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

Pool::EngineGone::~EngineGone() {
    Pool& pool = ThePool();
    const std::lock_guard guard(pool.lock);
    pool.hookedEngine = nullptr;
}

}  // namespace

void RecycledStringBuilder::Dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    FireBuilder(std::move(m_Builder));
    m_Builder = std::string();
}

std::string RecycledStringBuilder::HireBuilder(std::string_view init, int32_t initCapacity) {
    const size_t capacity = std::max<size_t>(static_cast<size_t>(std::max(initCapacity, 0)), MIN_CAPACITY);
    Pool& pool = ThePool();
    std::string bob;
    {
        const std::lock_guard guard(pool.lock);
        pool.RegisterLowMemoryHook();
        auto& top = pool.UNEMPLOYED[static_cast<size_t>(pool.s_Next)];
        if (top) {
            bob = std::move(*top);
            top.reset();
            while (pool.s_Next > 0 && !pool.UNEMPLOYED[static_cast<size_t>(pool.s_Next)]) --pool.s_Next;
        }
    }
    // A smaller reserve may shrink in some C++ libraries (libc++ 13), losing
    // what the pool kept.
    if (bob.capacity() < capacity) bob.reserve(capacity);
    bob.append(init);
    return bob;
}

void RecycledStringBuilder::FireBuilder(std::string&& bob) {
    Pool& pool = ThePool();
    const std::lock_guard guard(pool.lock);
    int32_t slot = pool.s_Next;
    while (slot < POOL_SIZE && pool.UNEMPLOYED[static_cast<size_t>(slot)]) ++slot;
    if (slot == POOL_SIZE) return;  // full: the builder is dropped
    bob.clear();
    if (bob.capacity() > MAX_IDLE_CAPACITY) {
        // Within the cap also where the library rounds a reserve up (libc++
        // to its 16-byte allocation step).
        std::string smaller;
        smaller.reserve(MAX_IDLE_CAPACITY - 16);
        bob.swap(smaller);
    }
    pool.UNEMPLOYED[static_cast<size_t>(slot)] = std::move(bob);
    pool.s_Next = slot;
}

void RecycledStringBuilder::OnLowMemory() {
    Pool& pool = ThePool();
    const std::lock_guard guard(pool.lock);
    for (size_t i = 1; i < pool.UNEMPLOYED.size(); ++i) pool.UNEMPLOYED[i].reset();
    if (pool.UNEMPLOYED[0]) {
        std::string small;
        small.reserve(MIN_CAPACITY);
        pool.UNEMPLOYED[0] = std::move(small);
    }
    pool.s_Next = 0;
}

int32_t RecycledStringBuilder::IdleCount() {
    Pool& pool = ThePool();
    const std::lock_guard guard(pool.lock);
    int32_t n = 0;
    for (const auto& slot : pool.UNEMPLOYED) n += slot ? 1 : 0;
    return n;
}

}  // namespace Quellix::Ostrel
