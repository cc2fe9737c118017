#pragma once
// Plays an animator graph (AnimatorController) on its object: parameters,
// one state machine per layer, state behaviours, and the clips of the
// playing states applied to the object and its children.
//
// One Update(deltaTime), per layer in order:
//   1. a Play or CrossFade asked for since the last update takes effect
//      (Play leaves the current state at once; CrossFade starts a transition);
//      the first update enters each layer's default state;
//   2. the playing states advance by deltaTime × state speed (× its speed
//      parameter) × the animator's speed, in lengths of their clips, and
//      the clip events whose time they passed fire (a state's start
//      included once; looping clips fire once per pass);
//   3. a finished transition leaves its source state;
//   4. outside a transition, the first transition whose conditions hold
//      (any-state ones first, then the state's own, in graph order; with an
//      exit time only once the state's time has reached it) starts: the
//      triggers it tests are consumed, the destination is entered, and with
//      no duration the source is left at once;
//   5. states that played before this update get OnStateUpdate;
// and then the clips are applied: within a layer the source and destination
// of a transition blend by its progress, and each layer blends over the ones
// before it by its weight (the first layer always weighs 1).
//
// Update(0) applies Play and CrossFade and the clips without advancing time.
// The engine updates enabled animators in the Animator slot; code may also
// call Update itself. Binding (Rebind, or the first enable with a graph)
// resolves every curve, sprite track, event and behaviour; anything missing
// throws base::ArgumentException naming it (from OnEnable: logged), and an
// animator that failed to bind does not play.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorSystem;

class Animator final : public Component {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();
    // A frame calls each event of a looping clip at most this often, however many passes it covers.
    static constexpr std::size_t kMaxEventPassesPerFrame = 16;

    Animator();
    ~Animator() override;

    const AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    // Binds at once when the animator is active; none unbinds.
    void SetRuntimeAnimatorController(Ref<AnimatorController> controller);
    bool isInitialized() const { return initialized_; }
    // Binds the graph again and starts over from the defaults.
    void Rebind();

    static int StringToHash(std::string_view name) { return engine::StringToHash(name); }

    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    // Set and not yet consumed by a transition or reset.
    bool GetTrigger(std::string_view name) const { return GetTrigger(StringToHash(name)); }
    bool GetTrigger(int hash) const;
    int parameterCount() const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination while in a transition; otherwise an empty info.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // From the next update: `state` on `layer` (-1: the first layer that has
    // it) at `normalizedTime` (kNoTime: 0). A state no layer has is logged.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    // A transition of `normalizedDuration` lengths of the current state.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTime = kNoTime);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTime = kNoTime);

    void Update(float deltaTime);

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Takes the parameters and the playing states (no transitions) of `source`,
    // which plays the same graph; applied at the next update.
    void CopyStateFrom(const Animator& source);

    // The first behaviour of type T on any state.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& layer : layers_) {
            for (const auto& state : layer.behaviours) {
                for (const auto& b : state) {
                    if (T* t = dynamic_cast<T*>(b.get())) return t;
                }
            }
        }
        return nullptr;
    }

protected:
    void BindServices(Engine& engine) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The frame hook stays the base's; Update(float) above is the animator's own step.
    using Component::Update;

    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Request {
        int state = 0;
        float time = 0.0f;
        std::optional<float> duration;  // CrossFade
    };
    struct LayerRun {
        int current = 0;
        float time = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        float weight = 1.0f;
        bool entered = false;
        // The clip events at the state's start time are still due.
        bool currentStart = false;
        bool nextStart = false;
        std::optional<Request> request;
        // Per state, its behaviours (made at binding, kept).
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
        // Per state, what each step reads of it and of its clip, taken from the graph at binding.
        struct State {
            int nameHash = 0;
            float speed = 1.0f;
            int speedParameter = -1;
            int clip = -1;
            float length = 1.0f;  // of its clip; 1 without one
            bool loop = false;
            bool hasEvents = false;
        };
        std::vector<State> states;
        // Set by ApplyClips for its channels: the clips of the playing states (-1: none) at their
        // sample times, and the transition's progress.
        struct Sample {
            int clip = -1;
            float time = 0.0f;
        };
        Sample from, to;
        float progress = 0.0f;
    };
    struct Channel;
    struct AxisWrite;
    struct BoundEvent;

    int ParameterIndex(int hash, AnimatorControllerParameterType type) const;
    void Bind();
    void Unbind();
    void ResetToDefaults();
    // `self` tells whether a behaviour or an event destroyed the animator.
    void UpdateLayer(int index, float deltaTime, const Ref<Animator>& self);
    bool ConditionsHold(const AnimatorStateTransition& transition, int layer, float previousTime) const;
    void BeginTransition(int layer, const AnimatorStateTransition& transition);
    void Enter(int layer, int state, float time);
    void Exit(int layer, int state, float time);
    void Notify(int layer, int state, float time,
                void (StateMachineBehaviour::*hook)(Animator&, const AnimatorStateInfo&, int));
    const LayerRun::State& StateOf(int layer, int state) const {
        return layers_[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    }
    AnimatorStateInfo InfoOf(int layer, int state, float time) const;
    float StateSpeed(int layer, int state) const;
    float StateLength(int layer, int state) const;
    void FireEvents(int layer, int state, float from, float to, bool includeStart, const Ref<Animator>& self);
    void ApplyClips();

    // Its object's engine's animator system, from the moment it is added to the object.
    AnimatorSystem* system_ = nullptr;
    Ref<AnimatorController> controller_;
    bool initialized_ = false;
    // Counts the unbindings, so that a step can tell that a behaviour rebound the animator.
    unsigned binding_ = 0;
    float speed_ = 1.0f;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerRun> layers_;
    std::vector<Channel> channels_;
    std::vector<AxisWrite> writes_;
    std::vector<BoundEvent> events_;
};

}  // namespace engine
