#pragma once
// Routine requests waiting for a runner: before the global runner exists and
// while it is disabled. Nothing runs here; requests keep their arrival order.
// A request without a key carries this buffer as its key.

#include <utility>
#include <vector>

#include "core/routines/IRoutineRunner.h"

namespace Quellix::Ostrel {

class RoutineRunnerBuffer final : public IRoutineRunner {
public:
    using Request = std::pair<engine::EnumeratorPtr, RoutineKey>;

    bool IsRunning(const RoutineKey& key) const override;
    bool Run(engine::EnumeratorPtr routine) override;
    bool Run(engine::EnumeratorPtr routine, engine::Ref<engine::Object> key) override;
    bool Run(engine::EnumeratorPtr routine, const std::string& key) override;
    bool RunWithGuid(engine::EnumeratorPtr routine, std::string& guidKey) override;
    // True when it removed at least one request.
    bool Halt(const RoutineKey& key) override;
    void HaltAll() { m_Queue.clear(); }

    int32_t Count() const { return static_cast<int32_t>(m_Queue.size()); }
    // Takes over other's requests after its own; other ends empty.
    void Adopt(RoutineRunnerBuffer& other);
    RoutineKey OwnKey() const { return RoutineKey::Owner(this); }

    std::vector<Request>::const_iterator begin() const { return m_Queue.begin(); }
    std::vector<Request>::const_iterator end() const { return m_Queue.end(); }

private:
    std::vector<Request> m_Queue;
};

}  // namespace Quellix::Ostrel
