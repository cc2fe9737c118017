#pragma once
// The global routine runner: a component that runs routines under keys and
// keeps, for each key, the routines running under it in start order. A key
// has an entry exactly while routines started under it run. Routines under
// an engine object end when the object is destroyed. While disabled it
// queues requests (by default) and starts them, in arrival order, when it is
// enabled again; while the application quits it refuses everything.

#include <cstdint>
#include <string>
#include <vector>

#include "core/collections/HashMap.h"
#include "core/components/Qomponent.h"
#include "core/routines/IRoutineRunner.h"
#include "core/routines/RoutineRunnerBuffer.h"
#include "engine/routine/RoutineHandle.h"

namespace Quellix::Ostrel {

class RoutineRunner : public Qomponent, public IRoutineRunner {
public:
    struct Entry {
        engine::RoutineHandle handle;
        int32_t id = 0;
    };

    bool IsRunning(const RoutineKey& key) const override;
    bool Run(engine::EnumeratorPtr routine) override;
    bool Run(engine::EnumeratorPtr routine, engine::Ref<engine::Object> key) override;
    bool Run(engine::EnumeratorPtr routine, const std::string& key) override;
    bool RunWithGuid(engine::EnumeratorPtr routine, std::string& guidKey) override;
    bool Halt(const RoutineKey& key) override;
    void HaltAll();
    // Starts the buffer's requests (keyless ones under this runner's key).
    bool AdoptAndRun(RoutineRunnerBuffer& buffer);
    // An empty handle when the routine was refused.
    engine::RoutineHandle StartRoutine(engine::EnumeratorPtr routine, const RoutineKey& key);
    void CheckRoutineThreshold() const;

    int32_t ActiveRoutineCount() const { return m_ActiveRoutineCount; }
    int32_t ActiveRoutineWarnThreshold() const { return m_RoutineWarnThreshold; }
    void SetActiveRoutineWarnThreshold(int32_t threshold) {
        m_RoutineWarnThreshold = threshold;
        CheckRoutineThreshold();
    }
    bool QueueRoutinesWhileDisabled() const { return m_QueueRoutinesWhileDisabled; }
    void SetQueueRoutinesWhileDisabled(bool queue) { m_QueueRoutinesWhileDisabled = queue; }
    int32_t QueuedRoutineCount() const { return m_BufferWhileDisabled.Count(); }
    RoutineKey OwnKey() const { return RoutineKey::Owner(this); }

protected:
    void OnEnable() override { AdoptAndRun(m_BufferWhileDisabled); }
    void OnDisable() override;

private:
    class SelfCleaningRoutine;
    using Entries = std::vector<Entry>;

    bool Queues() const { return !isActiveAndEnabled() && m_QueueRoutinesWhileDisabled; }
    // The wrapper's clean-up when its routine ended.
    void Finished(const RoutineKey& key, int32_t id);
    // Every routine under a destroyed contract.
    void EndContract(const RoutineKey& key, int32_t callerId);
    static std::string KeyText(const RoutineKey& key);

    int32_t m_RoutineWarnThreshold = 16;
    bool m_QueueRoutinesWhileDisabled = true;
    int32_t m_NextRoutineID = 0;
    int32_t m_ActiveRoutineCount = 0;
    // Keys by their own equality and hash (RoutineKey); the none key is refused.
    HashMap<RoutineKey, Entries> m_ActiveMap;
    RoutineRunnerBuffer m_BufferWhileDisabled;
};

}  // namespace Quellix::Ostrel
