#pragma once
// An animator graph, a resource loaded by name from a JSON file:
//
//   { "parameters": [ {"name": "Speed", "type": "float", "default": 0},
//                     {"name": "Bite", "type": "trigger"} ],
//     "layers": [ { "name": "Base", "weight": 1, "defaultState": "Idle",
//       "states": [ { "name": "Idle", "speed": 1, "speedParameter": "Speed",
//                     "clip": "Idle", "behaviours": ["BotIdle"],
//                     "transitions": [ { "to": "Run", "hasExitTime": false, "exitTime": 0.75,
//                                        "duration": 0.25, "fixedDuration": false,
//                                        "conditions": [ {"parameter": "Speed", "mode": "Greater",
//                                                         "threshold": 0.1} ] } ] } ],
//       "anyState": [ { "to": "Bite", "canTransitionToSelf": false,
//                       "conditions": [ {"parameter": "Bite", "mode": "If"} ] } ] } ],
//     "clips": [ { "name": "Idle", "length": 1, "loop": true,
//                  "curves": [ {"path": "", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]} ],
//                  "sprites": [ {"path": "Body", "type": "SpriteRenderer", "property": "sprite",
//                                "keys": [[0, "idle_0"], [0.5, "idle_1"]]} ],
//                  "events": [ {"time": 0.5, "function": "OnStep", "int": 1}, {"atEnd": true, "function": "OnDone"} ] }
//                  ] }
//
// Condition modes: If, IfNot (bool, trigger), Greater, Less (float, int),
// Equals, NotEqual (int). Keys are [time, value] (straight segments) or
// [time, value, inSlope, outSlope]. A duration is in lengths of the source
// state unless fixedDuration (seconds).
//
// Loading checks the graph: a transition, default state, parameter or clip
// that is not there, a condition that does not fit its parameter's type, a
// number out of what the animator can step through or hold (a clip length
// that is not finite or not above 0, an event outside its clip, a state speed
// beyond kMaxStateSpeed, an integer that is no whole number of the int range,
// a number beyond a float's), or a malformed file throws
// base::ArgumentException naming the graph, where, and the value. Names of properties, paths and event operations are
// checked when an animator binds the graph (Animator::Rebind).

#include "engine/animation/AnimationClip.h"
#include "engine/object/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ResourceStore;

enum class AnimatorControllerParameterType : std::int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

enum class AnimatorConditionMode : std::int32_t {
    If = 1,
    IfNot = 2,
    Greater = 3,
    Less = 4,
    Equals = 6,
    NotEqual = 7,
};

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = 0;  // index into the parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    int destination = 0;  // state index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;
    float duration = 0.0f;
    bool fixedDuration = false;
    bool canTransitionToSelf = true;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    float speed = 1.0f;
    std::optional<int> speedParameter;  // a float parameter the speed is multiplied by
    std::optional<int> clip;            // index into the clips
    std::vector<std::string> behaviours;
    std::vector<AnimatorStateTransition> transitions;
};

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 1.0f;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    // -1 for none.
    int FindState(int nameHash) const;
};

class AnimatorController final : public Object {
public:
    static constexpr std::string_view kExtension = ".json";
    // A state plays at most this many times faster (or backwards) than its clip.
    static constexpr float kMaxStateSpeed = 1000.0f;

    // Throws base::ArgumentException (see above).
    static std::unique_ptr<AnimatorController> Parse(std::string name, std::string_view json);
    static std::unique_ptr<AnimatorController> LoadResource(ResourceStore& store, std::string_view path);

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    const std::vector<AnimationClip>& clips() const { return clips_; }
    // -1 for none.
    int FindParameter(int nameHash) const;

private:
    explicit AnimatorController(std::string name);

    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
    std::vector<AnimationClip> clips_;
};

// The engine's name hash of states and parameters (32-bit FNV-1a of the UTF-8 name).
int StringToHash(std::string_view name);

}  // namespace engine
