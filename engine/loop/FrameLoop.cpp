/*
 * Runs the component phases of a frame from one HookList per hook. A newly enabled component waits
 * in the Start queue; RunStarts calls its Start and then registers its frame hooks, which the Run
 * functions visit in later phases. Hooks are called through CallHook with the loop's log.
 */
#include "engine/loop/FrameLoop.h"

#include "engine/object/Component.h"
#include "engine/object/HookCall.h"

#include <algorithm>

namespace engine {

// The lists must stand in the order of the ListedHook values, since list() uses the value as the
// index; the assertion checks only the counts.
FrameLoop::FrameLoop(LogService& log)
    : log_(log),
      lists_{HookList(ListedHook::FixedUpdate),      HookList(ListedHook::Update),
             HookList(ListedHook::LateUpdate),       HookList(ListedHook::GUI),
             HookList(ListedHook::ApplicationFocus), HookList(ListedHook::ApplicationPause),
             HookList(ListedHook::ApplicationQuit)},
      slots_{PluginSlot(log), PluginSlot(log), PluginSlot(log), PluginSlot(log)} {
    static_assert(kFrameSlotCount == 4 && kListedHookCount == 7);
}

void FrameLoop::Register(Component& component, HookMask which) {
    const HookMask hooks = component.hooks_ & which;
    for (int h = 0; h < kListedHookCount; ++h) {
        // Bit h stands for list h, so a mask of binary 101 adds the component to lists 0 and 2.
        if ((hooks & (1u << h)) != 0) lists_[static_cast<std::size_t>(h)].Add(component);
    }
}

void FrameLoop::Unregister(Component& component) {
    for (int h = 0; h < kListedHookCount; ++h) {
        // Goes by all of the component's hooks, listed or not; HookList::Remove ignores those that
        // are not listed.
        if ((component.hooks_ & (1u << h)) != 0) lists_[static_cast<std::size_t>(h)].Remove(component);
    }
}

// The life object is stored beside the raw pointer so that RunStarts can tell whether the
// component still exists before it uses the pointer.
void FrameLoop::QueueStart(Component& component) { startQueue_.push_back(Queued{component.life(), &component}); }

void FrameLoop::RunStarts() {
    // Components enabled by a Start start in the same phase.
    while (!startQueue_.empty()) {
        // Swapping lets a Start queue more components without changing the vector being looped
        // over. They form the next round, even if their execution order is lower than that of
        // components still waiting in this one.
        std::swap(starting_, startQueue_);
        std::erase_if(starting_, [](const Queued& q) { return !q.life->alive(); });
        // Stable, so equal orders keep their queue order: orders 10, 0, 10 run as 0, then the
        // first 10, then the second.
        std::stable_sort(starting_.begin(), starting_.end(), [](const Queued& a, const Queued& b) {
            return a.component->executionOrder_ < b.component->executionOrder_;
        });
        for (const Queued& q : starting_) {
            // Checked again because an earlier Start in this round may have destroyed the
            // component.
            if (!q.life->alive()) continue;
            Component& c = *q.component;
            // Skips a component queued twice, and one disabled before its turn; the latter leaves
            // the queue and needs another QueueStart.
            if (c.started_ || !c.enableCalled_) continue;
            // Set before the call, so a component queued again during its own Start is not started
            // twice.
            c.started_ = true;
            CallHook(log_, c, [&c] { c.Start(); });
            if (c.enableCalled_ && q.life->alive()) Register(c, kFrameHooks);
        }
        starting_.clear();
    }
}

void FrameLoop::RunFixedUpdate() {
    list(ListedHook::FixedUpdate).ForEach([this](Component& c) { CallHook(log_, c, [&c] { c.FixedUpdate(); }); });
}

void FrameLoop::RunUpdate() {
    list(ListedHook::Update).ForEach([this](Component& c) { CallHook(log_, c, [&c] { c.Update(); }); });
}

void FrameLoop::RunLateUpdate() {
    list(ListedHook::LateUpdate).ForEach([this](Component& c) { CallHook(log_, c, [&c] { c.LateUpdate(); }); });
}

void FrameLoop::RunGUI() {
    list(ListedHook::GUI).ForEach([this](Component& c) { CallHook(log_, c, [&c] { c.OnGUI(); }); });
}

void FrameLoop::DeliverFocus(bool hasFocus) {
    list(ListedHook::ApplicationFocus).ForEach([this, hasFocus](Component& c) {
        CallHook(log_, c, [&c, hasFocus] { c.OnApplicationFocus(hasFocus); });
    });
}

void FrameLoop::DeliverPause(bool paused) {
    list(ListedHook::ApplicationPause).ForEach([this, paused](Component& c) {
        CallHook(log_, c, [&c, paused] { c.OnApplicationPause(paused); });
    });
}

void FrameLoop::DeliverQuit() {
    list(ListedHook::ApplicationQuit).ForEach([this](Component& c) {
        CallHook(log_, c, [&c] { c.OnApplicationQuit(); });
    });
}

void FrameLoop::Clear() {
    for (HookList& l : lists_) l.Clear();
    startQueue_.clear();
    starting_.clear();
}

}  // namespace engine
