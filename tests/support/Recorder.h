/*
 * Turns a component's life into lines that a test can compare in order. The lifetime and frame
 * hooks go through Record, while the three application hooks only write their line and have no
 * action. The Trace is held by reference and must outlive the recorder, its OnDestroy included.
 */
#pragma once
// A component that writes every hook it receives to a Trace as
// "<label>.<Hook>", and runs an optional action after recording it.

#include "engine/object/Component.h"
#include "tests/support/Trace.h"

#include <functional>
#include <string>
#include <utility>

namespace engine::testing {

class Recorder : public Component {
public:
    using Action = std::function<void(Recorder&)>;

    Recorder(Trace& trace, std::string label) : trace_(trace), label_(std::move(label)) {}

    // An action left empty is skipped. It gets the recorder itself, so one function can serve
    // several recorders and tell them apart by label().
    Action onAwake, onEnable, onStart, onFixedUpdate, onUpdate, onLateUpdate, onDisable, onDestroy;

    const std::string& label() const { return label_; }
    Trace& trace() const { return trace_; }
    using Component::SetExecutionOrder;

protected:
    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void FixedUpdate() override { Record("FixedUpdate", onFixedUpdate); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool hasFocus) override {
        trace_.Add(label_ + ".OnApplicationFocus(" + (hasFocus ? "True" : "False") + ")");
    }
    void OnApplicationPause(bool paused) override {
        trace_.Add(label_ + ".OnApplicationPause(" + (paused ? "True" : "False") + ")");
    }
    void OnApplicationQuit() override { trace_.Add(label_ + ".OnApplicationQuit"); }

private:
    // Writing comes first so that whatever the action sets off, such as another recorder's hook,
    // lands in the trace after this hook's own line.
    void Record(const char* hook, const Action& action) {
        trace_.Add(label_ + "." + hook);
        if (action) action(*this);
    }

    Trace& trace_;
    std::string label_;
};

}  // namespace engine::testing
