/*
 * Plays a controller graph on one object: Bind resolves the names in the graph into indices,
 * setters and component handles, and Update then runs on those without looking names up again.
 * Update lets UpdateLayer advance the layers in order, which handles requests, time, events,
 * transitions and behaviour hooks, and ApplyClips then blends the sampled clips into the bound
 * properties. Play, CrossFade and CopyStateFrom merely leave a request that the layer's next
 * update carries out. Hooks and events may destroy or rebind the animator during an update, so the
 * code rechecks a Ref to itself and the binding_ counter after calling them.
 */
#include "engine/animation/Animator.h"

#include "base/Exceptions.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/log/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/HookCall.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

using ParameterType = AnimatorControllerParameterType;

// One animated property of one target, and which curve (or sprite track) of each clip writes it.
struct Animator::Channel {
    // A bound channel uses one of three outputs: setFloat, setText, or an axis of the AxisWrite
    // that write points to. ApplyClips checks write before setFloat.
    std::function<void(float)> setFloat;
    std::function<void(std::string_view)> setText;
    // An axis of a transform vector instead: written with the other axes of its vector (AxisWrite).
    int write = -1;
    int axis = 0;
    std::vector<int> sourceOfClip;  // per clip: curve or track index, -1 when it does not write it
};

// A transform's local position or scale, of which the clips animate some axes: the axes a frame
// gives are written in one move, not one move an axis.
struct Animator::AxisWrite {
    // A handle, not a pointer, because the animated child may be destroyed while the animator
    // keeps playing; get() is tested before each write.
    Ref<GameObject> target;
    bool scale = false;
    // During ApplyClips: the axes given so far, and their values.
    int given = 0;
    Vector3 value{};
};

// An event of a clip with the components it calls. The operation pointers lead into the registry's
// maps, whose nodes stay in place when more is registered, so the registry has to outlive the
// binding.
struct Animator::BoundEvent {
    int clip = 0;
    int event = 0;
    std::vector<std::pair<Ref<Component>, const AnimationRegistry::Operation*>> targets;
};

namespace {

constexpr const char* kNoController = "Animator is not playing an AnimatorController";

// Turns normalized time into seconds within the clip. For a clip of 2 seconds, 2.25 gives 0.5 when
// looping and 2.0 when not. Because floor rounds down, a looping clip at -0.25 reads at 1.5, so
// backward play wraps as well.
float SampleTime(const AnimationClip& clip, float normalized) {
    if (clip.loop) {
        float fraction = normalized - std::floor(normalized);
        return fraction * clip.length;
    }
    return std::clamp(normalized, 0.0f, 1.0f) * clip.length;
}

// The axis (0 to 2) of `prefix`.x|y|z; -1 for another name.
int AxisOf(std::string_view property, std::string_view prefix) {
    // The name must be the prefix, a dot and one letter, hence the exact length: "localPosition"
    // has 13 characters, so "localPosition.y" has 15 and gives 1.
    if (property.size() != prefix.size() + 2 || !property.starts_with(prefix) || property[prefix.size()] != '.')
        return -1;
    const char c = property.back();
    return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1;
}

// The setter of the rotation or the active flag; none for another name.
std::function<void(float)> BuiltInSetter(const Ref<GameObject>& target, std::string_view property) {
    // The returned setter holds a handle to the target and does nothing once that object is gone.
    if (property == "localRotation.z" || property == "localEulerAngles.z") {
        return [target](float v) {
            if (GameObject* o = target.get()) o->transform().SetLocalRotationZ(v);
        };
    }
    if (property == "active") {
        return [target](float v) {
            if (GameObject* o = target.get()) o->SetActive(v > 0.5f);
        };
    }
    return {};
}

}  // namespace

// Compares hashes and not texts, so the name must be spelled exactly as in the graph.
bool AnimatorStateInfo::IsName(std::string_view name) const { return StringToHash(name) == shortNameHash; }

// Out of line: the channel and event lists hold types complete only here.
Animator::Animator() = default;

// Uses system_ unchecked, as OnEnable and OnDisable do, so BindServices has to run before any of
// them.
Animator::~Animator() { system_->Forget(*this); }

void Animator::BindServices(Engine& engine) { system_ = &engine.animation(); }

void Animator::OnEnable() {
    system_->Add(*this);
    // An animator that is already bound keeps its states, times and parameters when it is switched
    // off and on again, because OnDisable does not unbind.
    if (controller_ && !initialized_) Bind();
}

void Animator::OnDisable() { system_->Remove(*this); }

void Animator::SetRuntimeAnimatorController(Ref<AnimatorController> controller) {
    // The bound data consists of indices into the old graph, so it is dropped before the graph
    // changes. An inactive animator stays unbound here and is bound by its next OnEnable.
    Unbind();
    controller_ = std::move(controller);
    if (controller_ && isActiveAndEnabled()) Bind();
}

// Starts the graph afresh, with default parameters and states. Unlike SetRuntimeAnimatorController
// it binds even while the animator is disabled.
void Animator::Rebind() {
    Unbind();
    if (controller_) Bind();
}

void Animator::Unbind() {
    // Tells an update further up the call stack that its references into layers_ are dead; Notify
    // and UpdateLayer compare this counter after their hooks.
    ++binding_;
    initialized_ = false;
    layers_.clear();
    channels_.clear();
    writes_.clear();
    events_.clear();
    parameters_.clear();
}

// Resolves the whole graph or throws: layers and behaviours first, then the channels and events of
// the clips, then the defaults. A name that cannot be resolved ends in fail, so a mistake in the
// graph shows when it is bound and not when the clip is first played.
void Animator::Bind() {
    const AnimatorController& graph = *controller_;
    const AnimationRegistry& registry = system_->registry();
    auto fail = [&](const std::string& what) {
        // Clears what was built so far, so a failed bind leaves the animator unbound and Update
        // does nothing. The message can still read the graph, since Unbind keeps controller_.
        Unbind();
        throw base::ArgumentException(
            "Animator graph '" + graph.name() + "' on '" + gameObject().name() + "': " + what + ".", "controller");
    };
    for (const AnimatorControllerLayer& layer : graph.layers()) {
        LayerRun run;
        for (const AnimatorState& state : layer.states) {
            std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
            for (const std::string& name : state.behaviours) {
                auto made = registry.MakeBehaviour(name);
                if (!made)
                    fail("state '" + state.name + "' names the behaviour '" + name + "', which is not registered");
                behaviours.push_back(std::move(made));
            }
            run.behaviours.push_back(std::move(behaviours));
            const AnimationClip* clip = state.clip ? &graph.clips()[static_cast<std::size_t>(*state.clip)] : nullptr;
            // Copies what the update needs into a flat record, with -1 for no speed parameter or
            // no clip. A state without a clip gets length 1, so its normalized time counts seconds
            // at speed 1 and is never divided by zero.
            run.states.push_back({state.nameHash, state.speed, state.speedParameter.value_or(-1),
                                  state.clip.value_or(-1), clip != nullptr ? clip->length : 1.0f,
                                  clip != nullptr && clip->loop, clip != nullptr && !clip->events.empty()});
        }
        layers_.push_back(std::move(run));
    }

    std::vector<std::string> keys;  // per channel: path|type|property
    // Finds or creates the channel of a key; keys and channels_ grow together, so an index fits
    // both. Use the returned reference before the next call, which may grow the list.
    auto channelFor = [&](const std::string& key) -> Channel& {
        const auto it = std::find(keys.begin(), keys.end(), key);
        if (it != keys.end()) return channels_[static_cast<std::size_t>(it - keys.begin())];
        keys.push_back(key);
        // One slot per clip, all at -1 until a curve or track of that clip is assigned.
        channels_.push_back({{}, {}, -1, 0, std::vector<int>(graph.clips().size(), -1)});
        return channels_.back();
    };
    auto targetOf = [&](const AnimationClip& clip, const std::string& path) -> GameObject& {
        if (path.empty()) return gameObject();
        Transform* found = transform().Find(path);
        // fail throws, so found is not null on the line that follows.
        if (found == nullptr) fail("clip '" + clip.name + "' animates '" + path + "', which is not below this object");
        return found->gameObject();
    };
    auto componentOf =
        [&](const AnimationClip& clip, GameObject& target, const std::string& type,
            const std::string& property) -> std::pair<Component*, const AnimationRegistry::AnimatedType*> {
        const AnimationRegistry::AnimatedType* entry = registry.FindType(type);
        if (entry == nullptr)
            fail("clip '" + clip.name + "' animates the type '" + type + "', which is not registered");
        Component* component = entry->find(target);
        if (component == nullptr) {
            fail("clip '" + clip.name + "' animates '" + type + "." + property + "', but '" + target.name() +
                 "' has no " + type);
        }
        return {component, entry};
    };

    for (std::size_t c = 0; c < graph.clips().size(); ++c) {
        const AnimationClip& clip = graph.clips()[c];
        for (std::size_t k = 0; k < clip.curves.size(); ++k) {
            const ClipCurve& curve = clip.curves[k];
            GameObject& target = targetOf(clip, curve.path);
            // Clips that animate the same property share one channel, which is what lets them
            // blend. If clip 0 writes it with curve 2 and clip 1 with curve 0, sourceOfClip
            // becomes {2, 0}. Should one clip name the property twice, the later curve wins.
            Channel& channel = channelFor(curve.path + "|" + curve.type + "|" + curve.property);
            const int position = AxisOf(curve.property, "localPosition");
            const int scale = AxisOf(curve.property, "localScale");
            if (curve.type.empty() && (position >= 0 || scale >= 0)) {
                const Ref<GameObject> ref(target);
                const bool isScale = scale >= 0;
                // Axes of the same vector on the same object share one AxisWrite; position and
                // scale are kept apart.
                const auto same = [&](const AxisWrite& w) { return w.target == ref && w.scale == isScale; };
                const auto found = std::find_if(writes_.begin(), writes_.end(), same);
                // Taken before the push_back, which may invalidate found. When nothing was found,
                // the distance equals the present size, which is the index the new entry receives.
                channel.write = static_cast<int>(found - writes_.begin());
                if (found == writes_.end()) writes_.push_back({ref, isScale});
                channel.axis = isScale ? scale : position;
            } else if (curve.type.empty()) {
                channel.setFloat = BuiltInSetter(Ref<GameObject>(target), curve.property);
                if (!channel.setFloat)
                    fail("clip '" + clip.name + "' animates the unknown property '" + curve.property + "'");
            } else {
                auto [component, entry] = componentOf(clip, target, curve.type, curve.property);
                const auto setter = entry->floats.find(curve.property);
                if (setter == entry->floats.end()) {
                    fail("clip '" + clip.name + "' animates '" + curve.type + "." + curve.property + "', which " +
                         curve.type + " does not offer");
                }
                // Points at the setter stored in the registry instead of copying it, and checks
                // the component handle on each call, as the component may be destroyed earlier
                // than the animator.
                channel.setFloat = [ref = Ref<Component>(component), set = &setter->second](float v) {
                    if (Component* comp = ref.get()) (*set)(*comp, v);
                };
            }
            channel.sourceOfClip[c] = static_cast<int>(k);
        }
        for (std::size_t k = 0; k < clip.sprites.size(); ++k) {
            const ClipSpriteTrack& track = clip.sprites[k];
            GameObject& target = targetOf(clip, track.path);
            auto [component, entry] = componentOf(clip, target, track.type, track.property);
            const auto setter = entry->texts.find(track.property);
            if (setter == entry->texts.end()) {
                fail("clip '" + clip.name + "' swaps '" + track.type + "." + track.property + "', which " + track.type +
                     " does not offer");
            }
            // The extra "|text" keeps a sprite track from sharing a channel with a float curve of
            // the same path, type and property.
            Channel& channel = channelFor(track.path + "|" + track.type + "|" + track.property + "|text");
            channel.setText = [ref = Ref<Component>(component), set = &setter->second](std::string_view v) {
                if (Component* comp = ref.get()) (*set)(*comp, v);
            };
            channel.sourceOfClip[c] = static_cast<int>(k);
        }
        for (std::size_t e = 0; e < clip.events.size(); ++e) {
            const AnimationEvent& event = clip.events[e];
            BoundEvent bound{static_cast<int>(c), static_cast<int>(e), {}};
            // Asks all registered types, so one event reaches a component of each type that offers
            // the operation. Only components on the animated object itself are searched, not those
            // of its children.
            for (const auto& [typeName, entry] : registry.types()) {
                const auto op = entry.operations.find(event.functionName);
                if (op == entry.operations.end()) continue;
                if (Component* component = entry.find(gameObject())) bound.targets.emplace_back(component, &op->second);
            }
            if (bound.targets.empty()) {
                fail("clip '" + clip.name + "' calls '" + event.functionName +
                     "', which no component of this object offers");
            }
            events_.push_back(std::move(bound));
        }
    }
    ResetToDefaults();
    // Raised last, because Update, CrossFade and the state queries take it as proof that layers,
    // channels and parameters are complete.
    initialized_ = true;
}

void Animator::ResetToDefaults() {
    const AnimatorController& graph = *controller_;
    parameters_.clear();
    for (const AnimatorControllerParameter& p : graph.parameters()) {
        // Keeps the order of the graph's parameters, since conditions and speed parameters refer
        // to them by index. A trigger starts lowered whatever its default says.
        parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool && p.type != ParameterType::Trigger});
    }
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerRun& run = layers_[i];
        run.current = graph.layers()[i].defaultState;
        run.time = 0.0f;
        run.next = -1;
        // The base layer has full weight regardless of the weight in the graph.
        run.weight = i == 0 ? 1.0f : graph.layers()[i].defaultWeight;
        // Makes the next UpdateLayer send OnStateEnter for the default state, so no hook runs
        // during the binding itself.
        run.entered = false;
        run.request.reset();
    }
}

// ---- parameters -------------------------------------------------------------------

int Animator::ParameterIndex(int hash, ParameterType type) const {
    // Hash and type must both match, so asking for an Int as a Float warns and gives -1. The size
    // test covers a controller that is set but not yet bound, when parameters_ is still empty.
    if (controller_) {
        const int index = controller_->FindParameter(hash);
        if (index >= 0 && controller_->parameters()[static_cast<std::size_t>(index)].type == type &&
            static_cast<std::size_t>(index) < parameters_.size()) {
            return index;
        }
    }
    Debug::LogWarning("Parameter '" + std::to_string(hash) + "' does not exist.", this);
    return -1;
}

float Animator::GetFloat(int hash) const {
    const int i = ParameterIndex(hash, ParameterType::Float);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetFloat(int hash, float value) {
    if (const int i = ParameterIndex(hash, ParameterType::Float); i >= 0)
        parameters_[static_cast<std::size_t>(i)].f = value;
}
int Animator::GetInteger(int hash) const {
    const int i = ParameterIndex(hash, ParameterType::Int);
    return i >= 0 ? parameters_[static_cast<std::size_t>(i)].i : 0;
}
void Animator::SetInteger(int hash, int value) {
    if (const int i = ParameterIndex(hash, ParameterType::Int); i >= 0)
        parameters_[static_cast<std::size_t>(i)].i = value;
}
bool Animator::GetBool(int hash) const {
    const int i = ParameterIndex(hash, ParameterType::Bool);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].b;
}
void Animator::SetBool(int hash, bool value) {
    if (const int i = ParameterIndex(hash, ParameterType::Bool); i >= 0)
        parameters_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetTrigger(int hash) {
    // Stays raised until a transition that names it in its conditions begins or ResetTrigger
    // lowers it.
    if (const int i = ParameterIndex(hash, ParameterType::Trigger); i >= 0)
        parameters_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(int hash) {
    if (const int i = ParameterIndex(hash, ParameterType::Trigger); i >= 0)
        parameters_[static_cast<std::size_t>(i)].b = false;
}
bool Animator::GetTrigger(int hash) const {
    const int i = ParameterIndex(hash, ParameterType::Trigger);
    return i >= 0 && parameters_[static_cast<std::size_t>(i)].b;
}
int Animator::parameterCount() const { return static_cast<int>(parameters_.size()); }

// ---- layers and states ------------------------------------------------------------

std::string Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return controller_->layers()[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i) {
        if (GetLayerName(i) == name) return i;
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is left out on purpose of the range test: its weight stays 1, and ApplyClips treats
    // it as full anyway.
    if (layer > 0 && layer < layerCount())
        layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::StateLength(int layer, int state) const { return StateOf(layer, state).length; }

float Animator::StateSpeed(int layer, int state) const {
    const LayerRun::State& s = StateOf(layer, state);
    const float multiplier = s.speedParameter >= 0 ? parameters_[static_cast<std::size_t>(s.speedParameter)].f : 1.0f;
    // The three factors multiply: a state speed of 2, a parameter of 0.5 and an animator speed of
    // 1 give 1. A negative product plays backwards.
    return s.speed * multiplier * speed_;
}

AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
    const LayerRun::State& s = StateOf(layer, state);
    AnimatorStateInfo info;
    info.shortNameHash = s.nameHash;
    // Passed on without wrapping: for a looping state 2.25 means a quarter into the third pass.
    info.normalizedTime = time;
    info.length = s.length;
    info.speed = StateSpeed(layer, state);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!initialized_ || layer < 0 || layer >= layerCount()) return {};
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(layer, run.current, run.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!IsInTransition(layer)) return {};
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(layer, run.next, run.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return initialized_ && layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Play(StringToHash(state), layer, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
    CrossFade(StringToHash(state), normalizedDuration, layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    // A negative duration stands for a jump without a transition; CrossFade then leaves the
    // request's duration empty.
    CrossFade(stateHash, -1.0f, layer, normalizedTime);
}

// Records where to go and changes nothing yet; UpdateLayer carries the request out. A second call
// for the same layer before that replaces the first.
void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTime) {
    if (!initialized_) return Debug::LogWarning(kNoController, this);
    // With a negative layer it takes the first layer that has the state, otherwise it looks at the
    // given one alone.
    for (int i = layer < 0 ? 0 : layer; i < layerCount() && (layer < 0 || i == layer); ++i) {
        const int state = controller_->layers()[static_cast<std::size_t>(i)].FindState(stateHash);
        if (state < 0) continue;
        Request request{state, normalizedTime == kNoTime ? 0.0f : normalizedTime, {}};
        // A duration of 0 still counts as a transition, which UpdateLayer begins and completes in
        // the same update.
        if (normalizedDuration >= 0.0f) request.duration = normalizedDuration;
        layers_[static_cast<std::size_t>(i)].request = request;
        return;
    }
    Debug::LogWarning("Animator.GotoState: State could not be found", this);
}

void Animator::CopyStateFrom(const Animator& source) {
    // States and parameters are copied as plain indices, which mean the same thing only within one
    // and the same graph.
    if (!initialized_ || !source.initialized_ || source.controller_.get() != controller_.get()) {
        return Debug::LogWarning("Animator: the state is copied only between animators playing the same graph", this);
    }
    parameters_ = source.parameters_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const LayerRun& from = source.layers_[i];
        layers_[i].weight = from.weight;
        // A source in the middle of a transition is copied as if it had arrived: the destination
        // state and its time are taken, and the blend is not reproduced. Parameters and weights
        // change at once, the states with the next update, which sends the exit and enter hooks.
        const int state = from.next >= 0 ? from.next : from.current;
        layers_[i].request = Request{state, from.next >= 0 ? from.nextTime : from.time, {}};
    }
}

// ---- the update ------------------------------------------------------------------

void Animator::Notify(int layer, int state, float time,
                      void (StateMachineBehaviour::*hook)(Animator&, const AnimatorStateInfo&, int)) {
    auto& behaviours = layers_[static_cast<std::size_t>(layer)].behaviours[static_cast<std::size_t>(state)];
    if (behaviours.empty()) return;
    const AnimatorStateInfo info = InfoOf(layer, state, time);
    // With a single behaviour nothing of the list is touched after the hook, so no guard is
    // needed.
    if (behaviours.size() == 1) {
        CallHook(system_->log(), *this, [&] { ((*behaviours.front()).*hook)(*this, info, layer); });
        return;
    }
    // A behaviour that destroys or rebinds the animator frees the rest of the list.
    const Ref<Animator> self(this);
    const unsigned binding = binding_;
    // The guards stand before behaviours.size() because the list itself may be gone after a hook.
    for (std::size_t i = 0; self && binding_ == binding && i < behaviours.size(); ++i)
        CallHook(system_->log(), *this, [&] { ((*behaviours[i]).*hook)(*this, info, layer); });
}

void Animator::Enter(int layer, int state, float time) {
    Notify(layer, state, time, &StateMachineBehaviour::OnStateEnter);
}

void Animator::Exit(int layer, int state, float time) {
    Notify(layer, state, time, &StateMachineBehaviour::OnStateExit);
}

// Checks the exit time first and then requires all conditions to hold; without any condition the
// exit time alone decides. previousTime is the state's time before this update and serves to
// notice the moment a loop passes the exit point.
bool Animator::ConditionsHold(const AnimatorStateTransition& t, int layer, float previousTime) const {
    const LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    if (t.hasExitTime) {
        const bool loop = InfoOf(layer, run.current, run.time).loop;
        // In a loop with an exit time below 1, the point must be crossed in this very update, once
        // per pass: with 0.75, going from 1.7 to 1.8 moves the floor from 0 to 1 and counts.
        // Otherwise being at or beyond the exit time is enough, and it stays so.
        const bool reached = loop && t.exitTime < 1.0f
                                 ? std::floor(run.time - t.exitTime) > std::floor(previousTime - t.exitTime) ||
                                       (run.time >= t.exitTime && previousTime < t.exitTime)
                                 : run.time >= t.exitTime;
        if (!reached) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = parameters_[static_cast<std::size_t>(c.parameter)];
        const bool isInt = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParameterType::Int;
        // Greater and Less work for both kinds of number through this float. Equals and NotEqual
        // read the integer and cut the threshold, so 2.9 compares as 2.
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = v.b; break;
            case AnimatorConditionMode::IfNot: holds = !v.b; break;
            case AnimatorConditionMode::Greater: holds = number > c.threshold; break;
            case AnimatorConditionMode::Less: holds = number < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = v.i == static_cast<int>(c.threshold); break;
            case AnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::BeginTransition(int layer, const AnimatorStateTransition& t) {
    // Consumes the triggers of the chosen transition only, so one raised for another transition
    // stays up.
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == ParameterType::Trigger) {
            parameters_[static_cast<std::size_t>(c.parameter)].b = false;
        }
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const float speed = std::abs(StateSpeed(layer, run.current));
    // A fixed duration is in seconds, any other is a share of the current state's playing time:
    // 0.25 of a 2 second state at speed 2 is 0.25 seconds. A speed of zero counts as 1 to avoid
    // dividing by it.
    run.duration =
        t.fixedDuration ? t.duration : t.duration * StateLength(layer, run.current) / (speed > 0.0f ? speed : 1.0f);
    run.next = t.destination;
    run.nextTime = 0.0f;
    run.elapsed = 0.0f;
    run.nextStart = true;
    // Comes last, because the hook may free the layer and run must not be touched afterwards.
    Enter(layer, run.next, 0.0f);
}

void Animator::FireEvents(int layer, int state, float from, float to, bool includeStart, const Ref<Animator>& self) {
    const LayerRun::State& s = StateOf(layer, state);
    // The negated comparison turns away backward play and NaN alike, so events fire only while
    // time moves forward or stands still.
    if (!s.hasEvents || events_.empty() || !(to >= from) || !std::isfinite(from) || !std::isfinite(to)) return;
    const AnimationClip& clip = controller_->clips()[static_cast<std::size_t>(s.clip)];
    const double len = clip.length;
    double a = from * len;
    double b = to * len;
    if (!clip.loop) {
        // Past the end of a clip that does not loop, both bounds settle on its length. An event at
        // the very end thus fires in the update that reaches it and not again, since later its
        // time is no longer greater than a.
        a = std::min(a, len);
        b = std::min(b, len);
    }
    for (const BoundEvent& bound : events_) {
        if (bound.clip != s.clip) continue;
        const AnimationEvent& event = clip.events[static_cast<std::size_t>(bound.event)];
        double passes = 0.0;
        if (clip.loop) {
            // Passes k with a < time + k·len <= b (or == a at the start), counted rather than stepped
            // through: a frame may cover millions of them.
            const double before = (a - event.time) / len;
            // With length 1 and an event at 0.5, moving from 0.4 to 2.6 gives floor(2.1) -
            // floor(-0.1) = 2 + 1 = 3 passes, at 0.5, 1.5 and 2.5.
            passes = std::floor((b - event.time) / len) - std::floor(before);
            if (includeStart && before == std::floor(before)) passes += 1.0;
        } else if ((event.time > a || (includeStart && event.time == a)) && event.time <= b) {
            passes = 1.0;
        }
        // The cap bounds the work after a long frame. Clamping happens before the cast, as a
        // negative or huge double does not fit the unsigned type.
        const auto times = static_cast<std::size_t>(std::clamp(passes, 0.0, double(kMaxEventPassesPerFrame)));
        // All passes of one event run before the next event is looked at, so events of a short
        // loop are not interleaved by time.
        for (std::size_t i = 0; i < times; ++i) {
            for (const auto& [target, operation] : bound.targets) {
                const AnimationRegistry::Operation& call = *operation;
                if (Component* component = target.get())
                    CallHook(system_->log(), *component, [&] { call(*component, event); });
                if (!self) return;
            }
        }
    }
}

// Advances one layer in a fixed order: enter the default state, carry out a request, move time,
// fire events, finish a running transition, perhaps begin another, and send OnStateUpdate. The
// order matters because each step reads the state and times left by the one before.
void Animator::UpdateLayer(int index, float deltaTime, const Ref<Animator>& self) {
    LayerRun& run = layers_[static_cast<std::size_t>(index)];
    const AnimatorControllerLayer& layer = controller_->layers()[static_cast<std::size_t>(index)];
    // The states entered in this update: the default one, a request's and a transition's at the most.
    std::array<int, 3> entered{};
    std::size_t enteredCount = 0;
    // A behaviour may destroy the animator or bind it anew, which frees `run`.
    const unsigned binding = binding_;
    const auto gone = [&] { return !self || binding_ != binding; };
    if (!run.entered) {
        // Set before Enter, since run may no longer exist when the hook returns.
        run.entered = true;
        run.currentStart = true;
        Enter(index, run.current, run.time);
        if (gone()) return;
        entered[enteredCount++] = run.current;
    }
    if (run.request) {
        // Copied and cleared before any hook runs, so a Play called from one of these hooks
        // survives as the request of the next update.
        const Request request = *run.request;
        run.request.reset();
        // A request cuts a running transition short: its destination is left again before the new
        // state is entered, and a cross-fade then starts from the state that was being left.
        if (run.next >= 0) Exit(index, run.next, run.nextTime);
        if (gone()) return;
        run.next = -1;
        if (!request.duration) {
            Exit(index, run.current, run.time);
            if (gone()) return;
            run.current = request.state;
            run.time = request.time;
            run.currentStart = true;
            Enter(index, run.current, run.time);
            if (gone()) return;
            entered[enteredCount++] = run.current;
        } else {
            const float speed = std::abs(StateSpeed(index, run.current));
            run.next = request.state;
            run.nextTime = request.time;
            run.elapsed = 0.0f;
            // As in BeginTransition, the requested duration is a share of the current state's
            // playing time: 0.5 of a 3 second state at speed 1 is 1.5 seconds.
            run.duration = *request.duration * StateLength(index, run.current) / (speed > 0.0f ? speed : 1.0f);
            run.nextStart = true;
            Enter(index, run.next, run.nextTime);
            if (gone()) return;
            entered[enteredCount++] = run.next;
        }
    }

    float previous = run.time;
    // Time is counted in lengths of the state: half a second at speed 1 adds 0.25 to a state of 2
    // seconds.
    run.time += deltaTime * StateSpeed(index, run.current) / StateLength(index, run.current);
    float previousNext = run.nextTime;
    if (run.next >= 0) {
        run.nextTime += deltaTime * StateSpeed(index, run.next) / StateLength(index, run.next);
        // Uses the magnitude of the animator's speed, so a transition also comes to its end while
        // playing backwards.
        run.elapsed += deltaTime * std::abs(speed_);
    }
    // Events up to where the playing states are now, before any of them is left.
    FireEvents(index, run.current, previous, run.time, std::exchange(run.currentStart, false), self);
    // std::exchange lowers the start flag as it is read, so an event lying exactly on the entry
    // time fires in the first pass through here and not twice.
    if (run.next >= 0)
        FireEvents(index, run.next, previousNext, run.nextTime, std::exchange(run.nextStart, false), self);
    if (gone()) return;
    // The old state gets its exit hook only now, after the whole blend. The new one was entered
    // when the transition began and is not entered a second time.
    if (run.next >= 0 && run.elapsed >= run.duration) {
        Exit(index, run.current, run.time);
        if (gone()) return;
        run.current = run.next;
        run.time = run.nextTime;
        run.currentStart = run.nextStart;
        // The exit-time test below now concerns the new state, so it needs that state's earlier
        // time and not the one of the state just left.
        previous = previousNext;
        run.next = -1;
    }
    // Transitions are considered only while none is running, so a running one is not interrupted
    // by another. One that has just finished may be followed by the next in the same update.
    if (run.next < 0) {
        const AnimatorStateTransition* chosen = nullptr;
        // Any-state transitions come before the state's own, and within each list the first whose
        // conditions hold wins, so the order in the graph is the priority.
        for (const AnimatorStateTransition& t : layer.anyStateTransitions) {
            if (!t.canTransitionToSelf && t.destination == run.current) continue;
            if (ConditionsHold(t, index, previous)) {
                chosen = &t;
                break;
            }
        }
        if (chosen == nullptr) {
            for (const AnimatorStateTransition& t : layer.states[static_cast<std::size_t>(run.current)].transitions) {
                if (ConditionsHold(t, index, previous)) {
                    chosen = &t;
                    break;
                }
            }
        }
        if (chosen != nullptr) {
            BeginTransition(index, *chosen);
            if (gone()) return;
            entered[enteredCount++] = run.next;
            // A transition without duration is completed here and now, because otherwise a blend
            // of length zero would last until the next update.
            if (run.duration <= 0.0f) {
                Exit(index, run.current, run.time);
                if (gone()) return;
                run.current = run.next;
                run.time = run.nextTime;
                // The start flag is still raised, as the new state has not fired events yet;
                // handing it on lets an event at time 0 fire in the next update.
                run.currentStart = run.nextStart;
                run.next = -1;
            }
        }
    }
    // A state entered in this update has had OnStateEnter already and gets its first OnStateUpdate
    // in the next one.
    const auto justEntered = [&](int state) {
        return std::find(entered.begin(), entered.begin() + static_cast<std::ptrdiff_t>(enteredCount), state) !=
               entered.begin() + static_cast<std::ptrdiff_t>(enteredCount);
    };
    if (!justEntered(run.current)) Notify(index, run.current, run.time, &StateMachineBehaviour::OnStateUpdate);
    if (gone()) return;
    if (run.next >= 0 && !justEntered(run.next))
        Notify(index, run.next, run.nextTime, &StateMachineBehaviour::OnStateUpdate);
}

// Works in three passes: it samples the states of the layers, mixes a value per channel from the
// lowest layer upwards, and finally writes the collected transform vectors.
void Animator::ApplyClips() {
    const auto& clips = controller_->clips();
    // What each layer plays, sampled once for all channels.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        LayerRun& run = layers_[i];
        const auto sample = [&](int state, float time, LayerRun::Sample& into) {
            // A clip of -1 covers both a missing next state and a state without a clip, so the
            // code below has one case to test.
            into.clip = state >= 0 ? run.states[static_cast<std::size_t>(state)].clip : -1;
            if (into.clip >= 0) into.time = SampleTime(clips[static_cast<std::size_t>(into.clip)], time);
        };
        sample(run.current, run.time, run.from);
        sample(run.next, run.nextTime, run.to);
        // Runs from 0 to 1 across a transition and is 0 without one; the cap holds it at 1 when
        // elapsed overshoots the duration.
        run.progress = run.next >= 0 && run.duration > 0.0f ? std::min(run.elapsed / run.duration, 1.0f) : 0.0f;
    }
    for (AxisWrite& write : writes_) write.given = 0;
    for (const Channel& channel : channels_) {
        bool has = false;
        float value = 0.0f;
        const std::string* text = nullptr;
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            const LayerRun& run = layers_[i];
            const float weight = i == 0 ? 1.0f : run.weight;
            if (weight <= 0.0f) continue;
            const auto sourceOf = [&](const LayerRun::Sample& sample) {
                return sample.clip < 0 ? -1 : channel.sourceOfClip[static_cast<std::size_t>(sample.clip)];
            };
            const int fromSource = sourceOf(run.from);
            const int toSource = sourceOf(run.to);
            // A layer whose clips do not write this property leaves the result of the lower layers
            // alone.
            if (fromSource < 0 && toSource < 0) continue;
            const AnimationClip* const fromClip =
                fromSource >= 0 ? &clips[static_cast<std::size_t>(run.from.clip)] : nullptr;
            const AnimationClip* const toClip = toSource >= 0 ? &clips[static_cast<std::size_t>(run.to.clip)] : nullptr;
            if (channel.setText == nullptr) {
                std::optional<float> from, to;
                if (fromClip != nullptr)
                    from = fromClip->curves[static_cast<std::size_t>(fromSource)].curve.Evaluate(run.from.time);
                if (toClip != nullptr)
                    to = toClip->curves[static_cast<std::size_t>(toSource)].curve.Evaluate(run.to.time);
                // If both clips write the property they are blended: from 10 to 20 at progress
                // 0.25 gives 12.5. If just one does, its value counts in full for the whole
                // transition.
                const float layerValue = from && to ? *from + (*to - *from) * run.progress : from ? *from : *to;
                // The first contributing layer sets the value outright, and later ones pull it
                // towards theirs: 4 below and 12.5 above at weight 0.5 give 8.25.
                value = has ? value + (layerValue - value) * weight : layerValue;
                has = true;
            } else if (weight >= 0.5f) {
                // Texts cannot be mixed, so they switch at the halfway mark, and a layer takes
                // part from a weight of 0.5. A higher layer that qualifies replaces the text of
                // the lower ones.
                if (toClip != nullptr && (run.progress >= 0.5f || fromClip == nullptr)) {
                    text = &toClip->sprites[static_cast<std::size_t>(toSource)].At(run.to.time);
                } else if (fromClip != nullptr) {
                    text = &fromClip->sprites[static_cast<std::size_t>(fromSource)].At(run.from.time);
                }
            }
        }
        if (has && channel.write >= 0) {
            AxisWrite& write = writes_[static_cast<std::size_t>(channel.write)];
            (channel.axis == 0 ? write.value.x : channel.axis == 1 ? write.value.y : write.value.z) = value;
            // One bit per axis, 1 for x, 2 for y and 4 for z; 6 means that y and z were given.
            write.given |= 1 << channel.axis;
        } else if (has && channel.setFloat) {
            channel.setFloat(value);
        }
        if (text != nullptr && channel.setText) channel.setText(*text);
    }
    for (const AxisWrite& write : writes_) {
        GameObject* const object = write.given != 0 ? write.target.get() : nullptr;
        if (object == nullptr) continue;
        Transform& transform = object->transform();
        // Supplies the axes that no clip gave in this frame, so animating x alone leaves y and z
        // to other code.
        const Vector3 old = write.scale ? transform.localScale() : transform.localPosition();
        // Built from values, not by storing axes one by one: a vector read back whole from single-axis
        // stores waits for them (store forwarding fails).
        const Vector3 v{(write.given & 1) != 0 ? write.value.x : old.x, (write.given & 2) != 0 ? write.value.y : old.y,
                        (write.given & 4) != 0 ? write.value.z : old.z};
        if (write.scale)
            transform.SetLocalScale(v);
        else
            transform.SetLocalPosition(v);
    }
}

void Animator::Update(float deltaTime) {
    if (!initialized_) return;
    const Ref<Animator> self(this);
    // layerCount() is asked again on each pass, since a hook may have bound another graph with
    // fewer layers.
    for (int i = 0; i < layerCount(); ++i) {
        UpdateLayer(i, deltaTime, self);
        if (!self || !initialized_) return;
    }
    // Runs once after all layers have moved, so the object never shows a mix of old and new layer
    // times.
    ApplyClips();
}

}  // namespace engine
