/*
 * Builds an animator graph from JSON text and checks it on the way; a fault ends loading with an
 * exception, so no half-built graph gets out. Parameters and clips are read before the layers,
 * since states and conditions store them as indices looked up by name. Within a layer, states come
 * first and transitions second, so a transition may point to a state listed further down. The
 * reader class carries the graph's name into error texts and does the type and range checks, while
 * resource loading finds the file and hands its text to the parser.
 */
#include "engine/animation/AnimatorController.h"

#include "base/Exceptions.h"
#include "base/NumberChars.h"
#include "engine/resources/ResourceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string Shown(double value) {
    char text[32];
    return std::string(text, base::ToChars(text, text + sizeof text, value).ptr);
}
// Takes the float as it is: widened to double, 0.1f would be the value 0.10000000149 and an error
// text could show digits the file does not have.
std::string Shown(float value) {
    char text[32];
    return std::string(text, base::ToChars(text, text + sizeof text, value).ptr);
}

// Reads one graph, naming it in every error.
class GraphReader {
public:
    // Only a reference to the name is kept, so the string must outlive the reader.
    explicit GraphReader(const std::string& graph) : graph_(graph) {}

    // Being noreturn, it lets functions with a result, such as ParameterType or Integer, end in a
    // call to it without a return statement.
    [[noreturn]] void Fail(const std::string& what) const {
        throw base::ArgumentException("Animator graph '" + graph_ + "': " + what + ".", "json");
    }

    // The result refers into the parsed document and is valid only as long as that document lives.
    const Json& Member(const Json& object, const char* key, const std::string& where) const {
        const auto it = object.find(key);
        if (it == object.end()) Fail(where + " has no '" + key + "'");
        return *it;
    }
    std::string Text(const Json& object, const char* key, const std::string& where) const {
        const Json& value = Member(object, key, where);
        if (!value.is_string()) Fail(where + ": '" + key + "' must be a text");
        return value.get<std::string>();
    }
    // A missing key and a value that is not a text both give the fallback; Text is the strict
    // counterpart that fails on either.
    std::string TextOr(const Json& object, const char* key, std::string otherwise) const {
        const auto it = object.find(key);
        return it != object.end() && it->is_string() ? it->get<std::string>() : otherwise;
    }
    // Only a missing key gives the fallback. A key that is present with null or a text fails.
    float Number(const Json& object, const char* key, float otherwise, const std::string& where) const {
        const auto it = object.find(key);
        if (it == object.end()) return otherwise;
        if (!it->is_number()) Fail(where + ": '" + key + "' must be a number");
        return FloatOf(*it, where + ": '" + key + "' is out of range");
    }
    // A number a float holds; `fault` names it otherwise.
    float FloatOf(const Json& number, const std::string& fault) const {
        const double value = number.get<double>();
        // Written as a negated <= so that a NaN fails as well. A value such as 1e39, above the
        // float maximum of about 3.4e38, must stop here because casting it would be undefined
        // behaviour.
        if (!(std::abs(value) <= std::numeric_limits<float>::max())) Fail(fault + " (" + Shown(value) + ")");
        return static_cast<float>(value);
    }
    // A whole number an int holds: read as an integer, never through a floating conversion.
    int Integer(const Json& value, const std::string& fault) const {
        constexpr auto kLow = std::numeric_limits<int>::min();
        constexpr auto kHigh = std::numeric_limits<int>::max();
        const std::string rule =
            fault + " must be a whole number from " + std::to_string(kLow) + " to " + std::to_string(kHigh);
        // The JSON library stores integers without a minus sign as unsigned, and
        // is_number_integer() is true for those too, so this branch has to come first. 3000000000
        // is caught here while it is still a 64-bit value.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(kHigh)) Fail(rule + " (" + std::to_string(number) + ")");
            return static_cast<int>(number);
        }
        // What gets here from parsed text is negative, so the lower limit is the one that matters:
        // -2147483648 passes, -2147483649 fails.
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (number < kLow || number > kHigh) Fail(rule + " (" + std::to_string(number) + ")");
            return static_cast<int>(number);
        }
        // Numbers written with a fraction or exponent are stored as floating point and end here,
        // even 1.0 or 1e3. A value that is no number gets the message without a value in brackets.
        Fail(rule + (value.is_number() ? " (" + Shown(value.get<double>()) + ")" : ""));
    }
    bool Flag(const Json& object, const char* key, bool otherwise, const std::string& where) const {
        const auto it = object.find(key);
        if (it == object.end()) return otherwise;
        if (!it->is_boolean()) Fail(where + ": '" + key + "' must be true or false");
        return it->get<bool>();
    }
    const Json& List(const Json& object, const char* key, const std::string& where) const {
        // Static because a reference to it is returned: callers can loop over a missing list just
        // as over an empty one.
        static const Json empty = Json::array();
        const auto it = object.find(key);
        if (it == object.end()) return empty;
        if (!it->is_array()) Fail(where + ": '" + key + "' must be a list");
        return *it;
    }
    // Needed before keys are looked up: find() on a JSON value that is no object just reports the
    // key as missing, so a stray number in a list would pass for an object with nothing set.
    void CheckObject(const Json& value, const std::string& where) const {
        if (!value.is_object()) Fail(where + " must be an object");
    }

private:
    const std::string& graph_;
};

// The match is exact and case-sensitive, so "Float" is refused while "float" is accepted.
AnimatorControllerParameterType ParameterType(const GraphReader& r, const std::string& type, const std::string& where) {
    if (type == "float") return AnimatorControllerParameterType::Float;
    if (type == "int") return AnimatorControllerParameterType::Int;
    if (type == "bool") return AnimatorControllerParameterType::Bool;
    if (type == "trigger") return AnimatorControllerParameterType::Trigger;
    r.Fail(where + " has the unknown type '" + type + "'");
}

AnimatorConditionMode ConditionMode(const GraphReader& r, const std::string& mode, const std::string& where) {
    if (mode == "If") return AnimatorConditionMode::If;
    if (mode == "IfNot") return AnimatorConditionMode::IfNot;
    if (mode == "Greater") return AnimatorConditionMode::Greater;
    if (mode == "Less") return AnimatorConditionMode::Less;
    if (mode == "Equals") return AnimatorConditionMode::Equals;
    if (mode == "NotEqual") return AnimatorConditionMode::NotEqual;
    r.Fail(where + " has the unknown mode '" + mode + "'");
}

// Equality is for ints alone: Equals on a float parameter is refused, as is Greater on a bool.
// Parse calls this once per condition, after the parameter's type is known.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorControllerParameterType;
    switch (mode) {
        case M::If:
        case M::IfNot: return type == T::Bool || type == T::Trigger;
        case M::Greater:
        case M::Less: return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual: return type == T::Int;
    }
    return false;
}

// [time, value] keys get straight slopes; [time, value, in, out] keep theirs.
AnimationCurve ReadCurve(const GraphReader& r, const Json& keys, const std::string& where) {
    std::vector<Keyframe> frames;
    // Runs parallel to frames and remembers which keys came with two numbers and still need
    // slopes.
    std::vector<bool> straight;
    for (const Json& key : keys) {
        if (!key.is_array() || (key.size() != 2 && key.size() != 4) ||
            !std::all_of(key.begin(), key.end(), [](const Json& v) { return v.is_number(); })) {
            r.Fail(where + ": a key must be [time, value] or [time, value, inSlope, outSlope]");
        }
        const std::string fault = where + ": a key's number is out of range";
        // Two-number keys start with slopes of 0; the loop below replaces them where there is a
        // neighbour.
        frames.emplace_back(r.FloatOf(key[0], fault), r.FloatOf(key[1], fault),
                            key.size() == 4 ? r.FloatOf(key[2], fault) : 0.0f,
                            key.size() == 4 ? r.FloatOf(key[3], fault) : 0.0f);
        straight.push_back(key.size() == 2);
    }
    // A second pass, because an outgoing slope needs the key after it. For [0, 0], [0.5, 1], [1,
    // 0] the middle key gets in = (1 - 0) / 0.5 = 2 and out = (0 - 1) / 0.5 = -2. The first key's
    // in slope and the last key's out slope stay 0.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!straight[i]) continue;
        if (i > 0)
            frames[i].inTangent = (frames[i].value - frames[i - 1].value) / (frames[i].time - frames[i - 1].time);
        if (i + 1 < frames.size()) {
            frames[i].outTangent = (frames[i + 1].value - frames[i].value) / (frames[i + 1].time - frames[i].time);
        }
    }
    return AnimationCurve(std::span<const Keyframe>(frames));
}

AnimationClip ReadClip(const GraphReader& r, const Json& json, std::size_t index) {
    // Errors name the clip by its zero-based position until its name has been read.
    const std::string where = "clip " + std::to_string(index);
    r.CheckObject(json, where);
    AnimationClip clip;
    clip.name = r.Text(json, "name", where);
    const std::string at = "clip '" + clip.name + "'";
    clip.length = r.Number(json, "length", 1.0f, at);
    // Checked before the events are read, since their times are measured against this length.
    if (!(clip.length > 0.0f)) r.Fail(at + " needs a length above 0");
    clip.loop = r.Flag(json, "loop", false, at);
    for (const Json& c : r.List(json, "curves", at)) {
        r.CheckObject(c, at + " curve");
        // Path and type may be left out and become empty texts; the property is required.
        clip.curves.push_back({r.TextOr(c, "path", ""), r.TextOr(c, "type", ""), r.Text(c, "property", at + " curve"),
                               ReadCurve(r, r.List(c, "keys", at), at)});
    }
    for (const Json& s : r.List(json, "sprites", at)) {
        r.CheckObject(s, at + " sprite track");
        ClipSpriteTrack track{
            r.TextOr(s, "path", ""), r.Text(s, "type", at + " sprite track"), r.TextOr(s, "property", "sprite"), {}};
        for (const Json& key : r.List(s, "keys", at)) {
            if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_string()) {
                r.Fail(at + ": a sprite key must be [time, name]");
            }
            track.keys.push_back(
                {r.FloatOf(key[0], at + ": a sprite key's time is out of range"), key[1].get<std::string>()});
        }
        // Stable, so keys with equal times keep their order in the file: [0.5, a], [0, b], [0.5,
        // c] becomes b, a, c.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
        clip.sprites.push_back(std::move(track));
    }
    for (const Json& e : r.List(json, "events", at)) {
        r.CheckObject(e, at + " event");
        AnimationEvent event;
        event.atEnd = r.Flag(e, "atEnd", false, at);
        // With atEnd set, a 'time' in the file is not read at all; the event sits exactly on the
        // clip's length and so passes the range check below.
        event.time = event.atEnd ? clip.length : r.Number(e, "time", 0.0f, at);
        event.functionName = r.Text(e, "function", at + " event");
        const std::string named = at + " event '" + event.functionName + "'";
        // Outside the clip, an event of a looping clip would be walked towards for ever.
        if (!(event.time >= 0.0f && event.time <= clip.length)) {
            r.Fail(at + ": the event '" + event.functionName + "' at " + Shown(event.time) +
                   " s lies outside the clip (0 to " + Shown(clip.length) + " s)");
        }
        event.floatParameter = r.Number(e, "float", 0.0f, named);
        if (const auto number = e.find("int"); number != e.end())
            event.intParameter = r.Integer(*number, named + ": 'int'");
        event.stringParameter = r.TextOr(e, "string", "");
        clip.events.push_back(std::move(event));
    }
    return clip;
}

}  // namespace

// The hash is built in unsigned arithmetic, where overflow wraps by definition. Each char goes
// through unsigned char, otherwise a UTF-8 byte such as 0xC3 would be sign-extended to 0xFFFFFFC3
// on platforms with a signed char. The result may be negative: "a" gives -468965076.
int StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// Compares hashes, not names. Parse refuses a second state with the same hash in a layer, so at
// most one can match in a parsed graph.
int AnimatorControllerLayer::FindState(int nameHash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

AnimatorController::AnimatorController(std::string name) { SetName(std::move(name)); }

// Sees just the parameters stored so far, which lets Parse use it as the test for duplicates
// before it adds the next one.
int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::Parse(std::string name, std::string_view json) {
    // Uses new directly because the constructor is private and std::make_unique could not call it.
    std::unique_ptr<AnimatorController> graph(new AnimatorController(name));
    const GraphReader r(graph->name());
    // The false turns off the library's own parse exceptions. Malformed text gives a discarded
    // value instead, and the next line reports it as an ArgumentException with the graph's name.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) r.Fail("the text is not a JSON object");

    for (const Json& p : r.List(root, "parameters", "the graph")) {
        r.CheckObject(p, "a parameter");
        AnimatorControllerParameter parameter;
        parameter.name = r.Text(p, "name", "a parameter");
        const std::string where = "parameter '" + parameter.name + "'";
        parameter.nameHash = StringToHash(parameter.name);
        parameter.type = ParameterType(r, r.Text(p, "type", where), where);
        if (graph->FindParameter(parameter.nameHash) >= 0) r.Fail(where + " is named twice");
        if (const auto d = p.find("default"); d != p.end()) {
            // A JSON true or false sets defaultBool alone, whatever the parameter's type. A number
            // also sets the bool by comparing with zero, so a bool parameter may be given as 1.
            if (d->is_boolean()) {
                parameter.defaultBool = d->get<bool>();
            } else if (d->is_number() && parameter.type == AnimatorControllerParameterType::Int) {
                parameter.defaultInt = r.Integer(*d, where + ": 'default'");
                // An int default fills all three fields: 3 becomes 3, 3.0f and true. Above 2^24
                // the float copy may be rounded, 16777217 becoming 16777216, while defaultInt
                // stays exact.
                parameter.defaultFloat = static_cast<float>(parameter.defaultInt);
                parameter.defaultBool = parameter.defaultInt != 0;
            } else if (d->is_number()) {
                // Reads the value again through Number to get its float range check. defaultInt is
                // left at 0 here, so 0.5 gives 0.5f and true.
                parameter.defaultFloat = r.Number(p, "default", 0.0f, where);
                parameter.defaultBool = parameter.defaultFloat != 0.0f;
            } else {
                r.Fail(where + ": 'default' must be a number or true or false");
            }
        }
        graph->parameters_.push_back(std::move(parameter));
    }

    // A clip keeps its position in the file's list, and that position is the index states store.
    const Json& clips = r.List(root, "clips", "the graph");
    for (std::size_t i = 0; i < clips.size(); ++i) graph->clips_.push_back(ReadClip(r, clips[i], i));
    // Compares whole names, and the first clip wins if two share one.
    auto findClip = [&](const std::string& clip, const std::string& where) {
        for (std::size_t i = 0; i < graph->clips_.size(); ++i) {
            if (graph->clips_[i].name == clip) return static_cast<int>(i);
        }
        r.Fail(where + " names the clip '" + clip + "', which is not there");
    };
    auto findParameter = [&](const std::string& parameter, const std::string& where) {
        const int index = graph->FindParameter(StringToHash(parameter));
        if (index < 0) r.Fail(where + " names the parameter '" + parameter + "', which is not there");
        return index;
    };

    const Json& layers = r.List(root, "layers", "the graph");
    // A missing 'layers' key arrives as an empty list, so this one test covers both cases.
    if (layers.empty()) r.Fail("it has no layer");
    for (const Json& l : layers) {
        r.CheckObject(l, "a layer");
        AnimatorControllerLayer layer;
        layer.name = r.Text(l, "name", "a layer");
        const std::string where = "layer '" + layer.name + "'";
        layer.defaultWeight = r.Number(l, "weight", 1.0f, where);
        for (const Json& s : r.List(l, "states", where)) {
            r.CheckObject(s, where + " state");
            AnimatorState state;
            state.name = r.Text(s, "name", where + " state");
            state.nameHash = StringToHash(state.name);
            const std::string at = "state '" + state.name + "'";
            // Must run before the state is added, or the state would find itself.
            if (layer.FindState(state.nameHash) >= 0) r.Fail(where + " has the " + at + " twice");
            state.speed = r.Number(s, "speed", 1.0f, at);
            // Both ends are allowed, and negative speeds pass: -1000 is accepted, 1000.5 is not.
            if (!(std::abs(state.speed) <= kMaxStateSpeed)) {
                r.Fail(at + ": the speed " + Shown(state.speed) + " lies outside " + Shown(-kMaxStateSpeed) + " to " +
                       Shown(kMaxStateSpeed));
            }
            if (const auto sp = s.find("speedParameter"); sp != s.end()) {
                const int index = findParameter(r.Text(s, "speedParameter", at), at);
                if (graph->parameters_[static_cast<std::size_t>(index)].type !=
                    AnimatorControllerParameterType::Float) {
                    r.Fail(at + ": its speed parameter must be a float");
                }
                state.speedParameter = index;
            }
            // Without the key the optional stays empty, so a state may have no clip.
            if (s.contains("clip")) state.clip = findClip(r.Text(s, "clip", at), at);
            for (const Json& b : r.List(s, "behaviours", at)) {
                if (!b.is_string()) r.Fail(at + ": a behaviour is named by a text");
                state.behaviours.push_back(b.get<std::string>());
            }
            layer.states.push_back(std::move(state));
        }
        // Also keeps the default valid: a layer without 'defaultState' stays at index 0, which
        // exists only if there is at least one state.
        if (layer.states.empty()) r.Fail(where + " has no state");
        // Transitions once all states of the layer are known.
        auto readTransition = [&](const Json& t, const std::string& from) {
            r.CheckObject(t, from + " transition");
            AnimatorStateTransition transition;
            const std::string to = r.Text(t, "to", from + " transition");
            const std::string at = from + " transition to '" + to + "'";
            // Looks only in the layer being read, so a transition cannot lead into another layer.
            transition.destination = layer.FindState(StringToHash(to));
            if (transition.destination < 0) r.Fail(at + ": the state '" + to + "' is not there");
            transition.hasExitTime = r.Flag(t, "hasExitTime", false, at);
            transition.exitTime = r.Number(t, "exitTime", 0.75f, at);
            // A negative duration is raised to 0 rather than refused.
            transition.duration = std::max(r.Number(t, "duration", 0.0f, at), 0.0f);
            transition.fixedDuration = r.Flag(t, "fixedDuration", false, at);
            transition.canTransitionToSelf = r.Flag(t, "canTransitionToSelf", true, at);
            for (const Json& c : r.List(t, "conditions", at)) {
                r.CheckObject(c, at + " condition");
                AnimatorCondition condition;
                condition.parameter = findParameter(r.Text(c, "parameter", at + " condition"), at);
                condition.mode = ConditionMode(r, r.Text(c, "mode", at + " condition"), at);
                condition.threshold = r.Number(c, "threshold", 0.0f, at);
                // The index comes from findParameter, which has already failed for an unknown
                // name, so it is valid here.
                if (!ModeFits(condition.mode, graph->parameters_[static_cast<std::size_t>(condition.parameter)].type)) {
                    r.Fail(at + ": the mode does not fit the type of its parameter");
                }
                // Equals and NotEqual compare with the threshold's whole part.
                const bool whole = condition.mode == AnimatorConditionMode::Equals ||
                                   condition.mode == AnimatorConditionMode::NotEqual;
                // The upper bound is exclusive because 2147483647 has no exact float and would
                // round to 2147483648, one past the largest int. The largest float that passes is
                // 2147483520; the lower bound is exact and allowed.
                if (whole && !(condition.threshold >= -2147483648.0f && condition.threshold < 2147483648.0f)) {
                    r.Fail(at + ": the threshold " + Shown(condition.threshold) + " lies outside the range of an int");
                }
                transition.conditions.push_back(condition);
            }
            return transition;
        };
        const Json& states = r.List(l, "states", where);
        // Index i means the same state in both lists, since the first loop added exactly one state
        // per entry or threw. It also checked that the entries are objects.
        for (std::size_t i = 0; i < states.size(); ++i) {
            for (const Json& t : r.List(states[i], "transitions", where)) {
                layer.states[i].transitions.push_back(readTransition(t, "state '" + layer.states[i].name + "'"));
            }
        }
        for (const Json& t : r.List(l, "anyState", where))
            layer.anyStateTransitions.push_back(readTransition(t, "any state"));
        if (l.contains("defaultState")) {
            const std::string name = r.Text(l, "defaultState", where);
            layer.defaultState = layer.FindState(StringToHash(name));
            if (layer.defaultState < 0) r.Fail(where + ": the default state '" + name + "' is not there");
        }
        // The layer is moved away last, as readTransition refers to it and looks up destinations
        // in it.
        graph->layers_.push_back(std::move(layer));
    }
    return graph;
}

// Null means the file was not found or could not be read; a file with faulty content throws from
// Parse instead. The graph is named after the file without its extension, so Bot.json gives "Bot".
std::unique_ptr<AnimatorController> AnimatorController::LoadResource(ResourceStore& store, std::string_view path) {
    // The span is a list of one, pointing at the static constant, so nothing has to be kept alive
    // for it.
    const auto file = store.FindFile(path, std::span<const std::string_view>(&kExtension, 1));
    if (!file) return nullptr;
    const std::optional<std::string> text = ResourceStore::ReadFile(*file);
    if (!text) return nullptr;
    return Parse(file->stem().string(), *text);
}

}  // namespace engine
