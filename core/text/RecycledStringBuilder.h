#pragma once
// A scope guard around text building with a pooled builder: the pool keeps up
// to four idle builders (at most 131,072 characters each) so that logging,
// type naming and JSON writing allocate no new builder in the usual case.
// The pool is shared by all threads behind a lock.
//
//   RecycledStringBuilder rsb("prefix ");
//   std::string& bob = rsb.Builder();
//   bob += ...;                        // returned to the pool at scope end

#include <cstdint>
#include <string>
#include <string_view>

namespace Quellix::Ostrel {

class RecycledStringBuilder {
public:
    static constexpr int32_t POOL_SIZE = 4;
    static constexpr size_t MIN_CAPACITY = 16;
    static constexpr size_t MAX_IDLE_CAPACITY = 131072;

    explicit RecycledStringBuilder(std::string_view init = {}) : m_Builder(HireBuilder(init, 16)) {}
    ~RecycledStringBuilder() { Dispose(); }
    RecycledStringBuilder(const RecycledStringBuilder&) = delete;
    RecycledStringBuilder& operator=(const RecycledStringBuilder&) = delete;

    std::string& Builder() { return m_Builder; }
    // Hands the builder back to the pool; the guard holds none afterwards.
    void Dispose();

    static std::string Borrow() { return HireBuilder({}, 16); }
    static void Return(std::string&& bob) { FireBuilder(std::move(bob)); }

    static std::string HireBuilder(std::string_view init, int32_t initCapacity);
    static void FireBuilder(std::string&& bob);
    // Shrinks the pool to one small builder (the engine's low-memory notice).
    static void OnLowMemory();

    // Idle builders held now, for diagnostics.
    static int32_t IdleCount();

private:
    std::string m_Builder;
    bool m_Disposed = false;
};

}  // namespace Quellix::Ostrel
