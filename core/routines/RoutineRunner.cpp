/*
 * Starts routines as engine coroutines and tracks them by key while the component is active; while
 * it is disabled, requests go to a buffer if queueing is on. Each routine is wrapped in a
 * SelfCleaningRoutine, which reports its end through Finished, or through EndContract when the
 * object it depends on is gone. The map of entries and the active count must change together, and
 * an entry must be in the map before its coroutine starts.
 */
#include "core/routines/RoutineRunner.h"

#include <utility>

#include "base/Exceptions.h"
#include "core/diagnostics/UnanticipatedException.h"
#include "core/log/Qonsole.h"
#include "core/scene/ActiveScene.h"
#include "core/text/Strings.h"

namespace Quellix::Ostrel {

// Runs the wrapped routine while its contract lives and keeps the runner's
// bookkeeping right as it ends.
class RoutineRunner::SelfCleaningRoutine final : public engine::IEnumerator {
public:
    SelfCleaningRoutine(RoutineRunner& runner, engine::EnumeratorPtr routine, RoutineKey key, int32_t id,
                        engine::Ref<engine::Object> contract)
        : m_Routine(std::move(routine)),
          m_Runner(runner),
          m_Key(std::move(key)),
          m_ID(id),
          m_Contract(std::move(contract)) {}

    bool MoveNext() override {
        if (!m_Routine) return false;
        RoutineRunner* runner = m_Runner.get();
        if (runner == nullptr) return false;
        // Tested before each step, so the wrapped routine is not stepped once its object is
        // destroyed. EndContract then clears the whole key, so Finished must not be called as
        // well.
        if (!m_Contract) {
            m_Routine = nullptr;
            runner->EndContract(m_Key, m_ID);
            return false;
        }
        bool goesOn = false;
        try {
            goesOn = m_Routine->MoveNext();
        } catch (...) {
            // An error counts as the routine's end: goesOn stays false and Finished still runs,
            // otherwise the key would go on looking busy.
            Qonsole::NFE(std::current_exception());
        }
        if (goesOn) return true;
        m_Routine = nullptr;
        runner->Finished(m_Key, m_ID);
        return false;
    }
    const engine::WaitInstruction& Current() const override {
        static const engine::WaitInstruction none;
        // Passes on the wrapped routine's own wait, so wrapping does not change its timing.
        return m_Routine ? m_Routine->Current() : none;
    }
    void Reset() override { throw base::InvalidOperationException(); }

private:
    engine::EnumeratorPtr m_Routine;
    engine::Ref<RoutineRunner> m_Runner;
    RoutineKey m_Key;
    int32_t m_ID;
    engine::Ref<engine::Object> m_Contract;
};

bool RoutineRunner::IsRunning(const RoutineKey& key) const {
    if (key.IsNone() || ActiveScene::IsQuitting()) return false;
    if (isActiveAndEnabled()) return m_ActiveMap.ContainsKey(key);
    // While disabled, a queued routine already counts as running.
    return m_QueueRoutinesWhileDisabled && m_BufferWhileDisabled.IsRunning(key);
}

bool RoutineRunner::Run(engine::EnumeratorPtr routine) {
    // The other overloads keep this order too: quitting refuses, an active runner starts at once,
    // a disabled one queues or refuses.
    if (ActiveScene::IsQuitting()) return false;
    if (isActiveAndEnabled()) return static_cast<bool>(StartRoutine(std::move(routine), OwnKey()));
    return Queues() && m_BufferWhileDisabled.Run(std::move(routine));
}

bool RoutineRunner::Run(engine::EnumeratorPtr routine, engine::Ref<engine::Object> key) {
    if (ActiveScene::IsQuitting()) return false;
    if (isActiveAndEnabled()) return static_cast<bool>(StartRoutine(std::move(routine), RoutineKey(std::move(key))));
    return Queues() && m_BufferWhileDisabled.Run(std::move(routine), std::move(key));
}

bool RoutineRunner::Run(engine::EnumeratorPtr routine, const std::string& key) {
    if (ActiveScene::IsQuitting()) return false;
    if (isActiveAndEnabled()) return static_cast<bool>(StartRoutine(std::move(routine), RoutineKey(key)));
    return Queues() && m_BufferWhileDisabled.Run(std::move(routine), key);
}

bool RoutineRunner::RunWithGuid(engine::EnumeratorPtr routine, std::string& guidKey) {
    if (!ActiveScene::IsQuitting()) {
        if (isActiveAndEnabled()) {
            guidKey = Strings::MakeGUID();
            return static_cast<bool>(StartRoutine(std::move(routine), RoutineKey(guidKey)));
        }
        if (Queues()) return m_BufferWhileDisabled.RunWithGuid(std::move(routine), guidKey);
    }
    // Reached when quitting, or when disabled without queueing; the empty key tells the caller
    // there is nothing to halt.
    guidKey.clear();
    return false;
}

bool RoutineRunner::Halt(const RoutineKey& key) {
    if (key.IsNone() || ActiveScene::IsQuitting()) return false;
    if (!isActiveAndEnabled()) return m_QueueRoutinesWhileDisabled && m_BufferWhileDisabled.Halt(key);
    Entries entries;
    if (!m_ActiveMap.Pop(key, entries)) return false;
    const int32_t before = m_ActiveRoutineCount;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (!entry->handle) continue;
        StopCoroutine(entry->handle);
        --m_ActiveRoutineCount;
    }
    return m_ActiveRoutineCount < before;
}

void RoutineRunner::HaltAll() {
    if (ActiveScene::IsQuitting()) return;
    if (!isActiveAndEnabled()) {
        if (m_QueueRoutinesWhileDisabled) m_BufferWhileDisabled.HaltAll();
        return;
    }
    StopAllCoroutines();
    m_ActiveMap.Clear();
    m_ActiveRoutineCount = 0;
}

bool RoutineRunner::AdoptAndRun(RoutineRunnerBuffer& buffer) {
    // An empty buffer is a success even while quitting, since nothing had to be started.
    if (buffer.Count() == 0) return true;
    if (ActiveScene::IsQuitting()) return false;
    if (isActiveAndEnabled()) {
        for (const auto& [routine, key] : buffer) {
            if (!routine || key.IsNone()) continue;
            // A keyless request carries the buffer's address as its key. It is replaced by this
            // runner's own key, or a lookup by OwnKey would not find the routine.
            StartRoutine(routine, key.IsOwner() ? OwnKey() : key);
        }
        buffer.HaltAll();
        return true;
    }
    if (!m_QueueRoutinesWhileDisabled) return false;
    m_BufferWhileDisabled.Adopt(buffer);
    return true;
}

engine::RoutineHandle RoutineRunner::StartRoutine(engine::EnumeratorPtr routine, const RoutineKey& key) {
    // Without an object key the routine depends on the runner itself.
    engine::Ref<engine::Object> contract(static_cast<engine::Object*>(this));
    if (const auto* object = key.Contract()) {
        // An object already destroyed is refused before the map, the id or the count is touched.
        if (!*object) return {};
        contract = *object;
    }
    Entries entries;
    m_ActiveMap.Pop(key, entries);
    // Several routines may share a key; the id is what tells their entries apart when one ends.
    const int32_t id = m_NextRoutineID++;
    entries.push_back({{}, id});
    if (!m_ActiveMap.Map(key, entries, true)) {
        Qonsole::Error("Failed to start routine for \"" + KeyText(key) + "\"; HashMap state error.");
        return {};
    }
    // Counted before the start, because a routine that ends in its first step calls Finished, and
    // so lowers the count, before StartCoroutine returns.
    ++m_ActiveRoutineCount;
    const engine::RoutineHandle handle =
        StartCoroutine(std::make_shared<SelfCleaningRoutine>(*this, std::move(routine), key, id, contract));
    // The handle comes after the first step; a routine that ended there has no entry left.
    if (const Entries* listed = m_ActiveMap.FindPtr(key)) {
        // Works on a copy because Map replaces the list that the pointer refers to. If this
        // routine has ended but others share its key, no id matches and their list goes back
        // unchanged.
        Entries withHandle = *listed;
        for (Entry& entry : withHandle) {
            if (entry.id == id) entry.handle = handle;
        }
        m_ActiveMap.Map(key, withHandle, true);
    }
    CheckRoutineThreshold();
    return handle;
}

void RoutineRunner::CheckRoutineThreshold() const {
    // A threshold of 0 or less turns the warning off. With 16, it comes at the sixteenth active
    // routine and again at each start while the count stays that high.
    if (m_RoutineWarnThreshold > 0 && m_ActiveRoutineCount >= m_RoutineWarnThreshold) {
        Qonsole::Warn("Too many concurrent routines running on this object! n=" + std::to_string(m_ActiveRoutineCount),
                      this);
    }
}

void RoutineRunner::OnDisable() {
    m_ActiveMap.Clear();
    m_ActiveRoutineCount = 0;
}

void RoutineRunner::Finished(const RoutineKey& key, int32_t id) {
    --m_ActiveRoutineCount;
    Entries entries;
    if (!m_ActiveMap.Pop(key, entries)) {
        Qonsole::NFE(std::make_exception_ptr(UnanticipatedException("RoutineRunner state error")));
        return;
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->id == id) {
            // A reverse iterator's base lies one element further on, hence the step before
            // converting. With ids 3, 5, 8 and id 5, entry.base() is at 8 and next(entry).base()
            // at 5, the one to erase.
            entries.erase(std::next(entry).base());
            break;
        }
    }
    // An empty list is not put back, so IsRunning turns false as soon as the key's last routine
    // ends.
    if (!entries.empty()) m_ActiveMap.Map(key, entries, true);
}

void RoutineRunner::EndContract(const RoutineKey& key, int32_t callerId) {
    Entries entries;
    if (!m_ActiveMap.Pop(key, entries)) return;
    for (const Entry& entry : entries) {
        if (entry.id != callerId && entry.handle) StopCoroutine(entry.handle);  // the caller ends by itself
    }
    // The caller's own entry is included, as it will not report again: with 7 active and 3 under
    // this key, 4 remain.
    m_ActiveRoutineCount -= static_cast<int32_t>(entries.size());
}

std::string RoutineRunner::KeyText(const RoutineKey& key) {
    if (const auto* text = key.Text()) return *text;
    // A destroyed object cannot be asked for its name, so it gives an empty text.
    if (const auto* contract = key.Contract()) return *contract ? (*contract)->name() : std::string();
    return key.IsOwner() ? std::string("RoutineRunner") : std::string();
}

}  // namespace Quellix::Ostrel
