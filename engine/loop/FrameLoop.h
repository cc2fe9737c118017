#pragma once
// One frame, in this fixed order (Engine::RunFrame):
//   0. (Awake and OnEnable of new objects ran when they were made) the Early
//      slot; then the scene loads requested earlier, with their reports
//   1. Start of components enabled since the last frame
//   2. zero or more fixed steps, each: FixedUpdate of all, then the Physics
//      slot, then the routines waiting for the fixed update
//   3. Update
//   4. the routines (next frame, seconds, predicates, nested, operations)
//   5. the Animator slot
//   6. LateUpdate
//   7. the Render slot, then OnGUI
//   8. the routines waiting for the end of the frame
//   9. deferred destruction that is due
// This class keeps the per-hook lists and the Start queue, and runs the
// component phases.

#include "engine/loop/FrameSlot.h"
#include "engine/loop/HookList.h"
#include "engine/loop/PluginSlot.h"
#include "engine/object/ObjectLife.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Component;
class LogService;

class FrameLoop {
public:
    explicit FrameLoop(LogService& log);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Into the lists of the hooks among `which` that it overrides.
    void Register(Component& component, HookMask which);
    // Out of every list.
    void Unregister(Component& component);
    void QueueStart(Component& component);

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunGUI();
    void DeliverFocus(bool hasFocus);
    void DeliverPause(bool paused);
    void DeliverQuit();

    // Where hooks that throw are logged.
    LogService& log() const { return log_; }
    PluginSlot& slot(FrameSlot which) { return slots_[static_cast<std::size_t>(which)]; }
    void RunSlot(FrameSlot which) { slots_[static_cast<std::size_t>(which)].Run(); }

    std::size_t listed(ListedHook hook) const { return lists_[static_cast<std::size_t>(hook)].size(); }

    void Clear();

private:
    struct Queued {
        std::shared_ptr<const ObjectLife> life;
        Component* component;
    };

    HookList& list(ListedHook hook) { return lists_[static_cast<std::size_t>(hook)]; }

    LogService& log_;
    std::array<HookList, kListedHookCount> lists_;
    std::vector<Queued> startQueue_;
    std::vector<Queued> starting_;
    std::array<PluginSlot, kFrameSlotCount> slots_;
};

}  // namespace engine
