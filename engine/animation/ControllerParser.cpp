// Reads a controller file strictly: content authors write these by hand, so every fault names
// the file and the member ("layers[0].transitions[2].conditions[0]: unknown parameter "Mov"")
// and nothing is silently dropped.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

using nlohmann::json;

// Thrown inside this file only; ParseAnimatorController turns it into an Error.
struct Fault {
    // Member path such as layers[0].states[2].clip, built up by Member and Element as the readers
    // descend; empty for the root object, in which case the final message leaves this part out.
    std::string where;
    std::string what;
};

// An empty prefix means the root, so a top-level member comes out as "layers" and not ".layers".
std::string Member(const std::string& where, std::string_view name) {
    return where.empty() ? std::string(name) : where + "." + std::string(name);
}

std::string Element(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// %g drops trailing zeros and keeps six significant digits, so 0.5 is reported as 0.5, where
// std::to_string would print 0.500000.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void ExpectObject(const json& j, const std::string& where) {
    if (!j.is_object()) throw Fault{where, "must be an object"};
}

void ExpectArray(const json& j, const std::string& where) {
    if (!j.is_array()) throw Fault{where, "must be an array"};
}

// Call ExpectObject first: it.key() is valid only while iterating an object, and on an array it
// throws the library's own exception, which carries no member path.
void OnlyMembers(const json& j, const std::string& where,
                 std::initializer_list<std::string_view> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            throw Fault{where, "unknown member " + Quote(it.key())};
}

// Null means the member is absent, which lets callers tell an optional member left out from one
// that is present with a bad value. The pointer refers into the parsed document and lasts only as
// long as that does.
const json* Find(const json& j, std::string_view name) {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

const json& Required(const json& j, const std::string& where, std::string_view name) {
    if (const json* m = Find(j, name)) return *m;
    throw Fault{where, "missing member " + Quote(name)};
}

std::string String(const json& j, const std::string& where) {
    if (!j.is_string()) throw Fault{where, "must be a string"};
    return j.get<std::string>();
}

std::string Name(const json& j, const std::string& where) {
    std::string s = String(j, where);
    if (s.empty()) throw Fault{where, "must not be empty"};
    return s;
}

// The sign is tested on the double, before narrowing to float. Zero passes and there is no upper
// limit; a caller that needs one, like ReadEvent with the clip length, checks it afterwards.
float NonNegative(const json& j, const std::string& where) {
    if (!j.is_number() || j.get<double>() < 0) throw Fault{where, "must be a number >= 0"};
    return j.get<float>();
}

bool Bool(const json& j, const std::string& where) {
    if (!j.is_boolean()) throw Fault{where, "must be true or false"};
    return j.get<bool>();
}

// A child path: names joined by "/", or "" for the animator's own object.
std::string ChildPath(const json& j, const std::string& where) {
    std::string path = String(j, where);
    if (path.empty()) return path;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught too. For "a/" the first part ends at 1
    // and start becomes 2, equal to the size; the next pass finds end == start and fails. For
    // "a/b" start ends at 4, past the size of 3, and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end == start) throw Fault{where, Quote(path) + " has an empty part"};
        start = end + 1;
    }
    return path;
}

// Fills c.parameters, whose positions are the indices that conditions store. The JSON library
// iterates an object in key order, so the indices follow the sorted names and not the order in the
// file. A missing "parameters" member leaves the list empty.
void ReadParameters(const json& root, AnimatorController& c) {
    const json* params = Find(root, "parameters");
    if (!params) return;
    ExpectObject(*params, "parameters");
    for (auto it = params->begin(); it != params->end(); ++it) {
        const std::string where = Member("parameters", it.key());
        // Reported against "parameters" itself, because the joined path of an empty name would end
        // in a bare dot.
        if (it.key().empty()) throw Fault{"parameters", "a parameter needs a name"};
        const std::string kind = String(it.value(), where);
        AnimatorParameter p{it.key(), ParameterKind::Bool};
        if (kind == "trigger")
            p.kind = ParameterKind::Trigger;
        else if (kind != "bool")
            throw Fault{
                where, "unknown type " + Quote(kind) + " (a parameter is \"bool\" or \"trigger\")"};
        c.parameters.push_back(std::move(p));
    }
}

// The one place where the spelling of each property lives: Property matches file text against it
// and ReadClips uses it in its duplicate message. A new TrackProperty needs a case here and an
// entry in the list inside Property, or files cannot name it.
const char* PropertyName(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position:
            return "position";
        case TrackProperty::Rotation:
            return "rotation";
        case TrackProperty::Scale:
            return "scale";
        case TrackProperty::Active:
            return "active";
        case TrackProperty::Color:
            return "color";
    }
    return "";
}

TrackProperty Property(const json& j, const std::string& where) {
    const std::string name = String(j, where);
    for (TrackProperty p : {TrackProperty::Position, TrackProperty::Rotation, TrackProperty::Scale,
                            TrackProperty::Active, TrackProperty::Color})
        if (name == PropertyName(p)) return p;
    throw Fault{where, "unknown property " + Quote(name) +
                           " (\"position\", \"rotation\", \"scale\", \"active\" or \"color\")"};
}

// Packs a value of any property into one vec4, so a track can keep all its keys in a single array.
// Active uses x alone as 1 or 0, position and scale fill x, y, z and leave w at 0, colour fills
// all four, and a rotation goes through TrackValueFromQuat.
glm::vec4 KeyValue(const json& v, TrackProperty property, const std::string& where) {
    if (property == TrackProperty::Active) {
        if (!v.is_boolean()) throw Fault{where, "must be [time, true or false]"};
        return glm::vec4(v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
    }
    const size_t n = property == TrackProperty::Color ? 4 : 3;
    const char* shape = property == TrackProperty::Color ? "must be [time, [r, g, b, a]]"
                                                         : "must be [time, [x, y, z]]";
    // The size must match exactly: a colour without alpha fails just as a position with four
    // numbers does.
    if (!v.is_array() || v.size() != n) throw Fault{where, shape};
    glm::vec4 out(0.0f);
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) throw Fault{where, shape};
        out[static_cast<int>(i)] = v[i].get<float>();
    }
    // Rotations are written as Euler degrees and kept as quaternions, ready to slerp.
    if (property == TrackProperty::Rotation)
        return TrackValueFromQuat(QuatFromEulerDegrees(glm::vec3(out)));
    return out;
}

// Reads one track against the length of its clip. On return times and values have the same size,
// at least one, with values[i] belonging to times[i], and the times never decrease and stay within
// 0 to length.
AnimationTrack ReadTrack(const json& j, const std::string& where, float length) {
    ExpectObject(j, where);
    OnlyMembers(j, where, {"path", "property", "keys"});
    AnimationTrack t;
    // Kept in the track so that a later duplicate can point back at this one in its message.
    t.where = where;
    t.path = ChildPath(Required(j, where, "path"), Member(where, "path"));
    // Read before the keys, since the property decides what shape KeyValue accepts.
    t.property = Property(Required(j, where, "property"), Member(where, "property"));
    const std::string keysWhere = Member(where, "keys");
    const json& keys = Required(j, where, "keys");
    ExpectArray(keys, keysWhere);
    if (keys.empty()) throw Fault{keysWhere, "needs at least one key"};
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kw = Element(keysWhere, i);
        const json& key = keys[i];
        if (!key.is_array() || key.size() != 2 || !key[0].is_number())
            throw Fault{kw, "a key is [time, value]"};
        const float time = key[0].get<float>();
        // Both ends are allowed: in a clip of length 2, keys at 0 and at 2 are fine and one at 2.1
        // fails.
        if (time < 0 || time > length)
            throw Fault{kw, "time " + Number(time) + " lies outside the clip (0 to " +
                                Number(length) + ")"};
        // Only a step backwards fails. Two keys at the same time are accepted and stay in file
        // order, so times of 0, 0.5, 0.5, 1 pass.
        if (!t.times.empty() && time < t.times.back())
            throw Fault{kw, "time " + Number(time) + " comes before the previous key's " +
                                Number(t.times.back()) + " (keys are sorted by time)"};
        t.times.push_back(time);
        t.values.push_back(KeyValue(key[1], t.property, kw));
    }
    return t;
}

AnimationEvent ReadEvent(const json& j, const std::string& where, float length) {
    ExpectObject(j, where);
    OnlyMembers(j, where, {"time", "method", "int", "float", "string", "bool"});
    AnimationEvent e;
    e.time = NonNegative(Required(j, where, "time"), Member(where, "time"));
    if (e.time > length)
        throw Fault{Member(where, "time"),
                    Number(e.time) + " lies outside the clip (0 to " + Number(length) + ")"};
    e.method = Name(Required(j, where, "method"), Member(where, "method"));
    // Remembers which argument member was found first, so a second one fails with both names in
    // the message. With none of the four present, e.arg keeps its default.
    const char* argName = nullptr;
    for (const char* name : {"int", "float", "string", "bool"}) {
        const json* a = Find(j, name);
        if (!a) continue;
        if (argName)
            throw Fault{where,
                        "takes one argument, not both " + Quote(argName) + " and " + Quote(name)};
        argName = name;
        const std::string aw = Member(where, name);
        const std::string_view n(name);
        if (n == "int") {
            // A number written as 1.0 is a floating-point value to the JSON library and is refused
            // here, while "float" below accepts 1 as well as 1.0.
            if (!a->is_number_integer()) throw Fault{aw, "must be an integer"};
            e.arg = MethodArg::Int(a->get<int>());
        } else if (n == "float") {
            if (!a->is_number()) throw Fault{aw, "must be a number"};
            e.arg = MethodArg::Float(a->get<float>());
        } else if (n == "string") {
            e.arg = MethodArg::String(String(*a, aw));
        } else {
            e.arg = MethodArg::Bool(Bool(*a, aw));
        }
    }
    return e;
}

// Reads each clip and hands out its binding range. It appends to c.clips in key order, and those
// positions are what AnimatorState::clip refers to, so the list must not be reordered once layers
// are read.
void ReadClips(const json& root, AnimatorController& c) {
    const json* clips = Find(root, "clips");
    if (!clips) return;
    ExpectObject(*clips, "clips");
    for (auto it = clips->begin(); it != clips->end(); ++it) {
        const std::string where = Member("clips", it.key());
        const json& j = it.value();
        ExpectObject(j, where);
        OnlyMembers(j, where, {"length", "loop", "tracks", "events"});
        AnimationClip clip;
        clip.name = it.key();
        const json& length = Required(j, where, "length");
        if (!length.is_number() || length.get<double>() <= 0)
            throw Fault{Member(where, "length"), "must be a number above 0"};
        // Set before tracks and events, because ReadTrack and ReadEvent check their times against
        // it.
        clip.length = length.get<float>();
        if (const json* loop = Find(j, "loop")) clip.loop = Bool(*loop, Member(where, "loop"));
        if (const json* tracks = Find(j, "tracks")) {
            const std::string tw = Member(where, "tracks");
            ExpectArray(*tracks, tw);
            for (size_t i = 0; i < tracks->size(); ++i) {
                AnimationTrack t = ReadTrack((*tracks)[i], Element(tw, i), clip.length);
                // One path and property pair may appear only once per clip. Different properties
                // of the same path, or the same pair in another clip, are accepted.
                for (const AnimationTrack& other : clip.tracks)
                    if (other.path == t.path && other.property == t.property)
                        throw Fault{t.where, std::string("animates ") + PropertyName(t.property) +
                                                 " of " + Quote(t.path) + " again (see " +
                                                 other.where + ")"};
                clip.tracks.push_back(std::move(t));
            }
        }
        if (const json* events = Find(j, "events")) {
            const std::string ew = Member(where, "events");
            ExpectArray(*events, ew);
            for (size_t i = 0; i < events->size(); ++i)
                clip.events.push_back(ReadEvent((*events)[i], Element(ew, i), clip.length));
            // Authors may list events in any order; here they end up by time, and stable sorting
            // keeps events at equal times in file order. Sorting waits until all are read, so the
            // index in a fault message is the position in the file.
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        // Gives each clip a contiguous block of binding slots, starting at the running total.
        // Clips with 3, 2 and 4 tracks start at 0, 3 and 5, and trackCount ends at 9. The start
        // must be taken before the total grows.
        clip.firstBinding = c.trackCount;
        c.trackCount += static_cast<int>(clip.tracks.size());
        c.clips.push_back(std::move(clip));
    }
}

// Turns a state name into its index within the layer, so the layer's states must all be read
// before the first call.
int StateIndex(const AnimatorLayer& layer, const json& j, const std::string& where,
               bool anyAllowed) {
    const std::string name = String(j, where);
    // Handled apart from the lookup because kAnyState is -1, the same value FindState returns for
    // a name it does not find. Past this point a negative index can only mean an unknown state.
    if (name == "Any") {
        if (anyAllowed) return AnimatorTransition::kAnyState;
        throw Fault{where, "\"Any\" can only be the source of a transition"};
    }
    const int index = layer.FindState(name);
    if (index < 0) throw Fault{where, "unknown state " + Quote(name)};
    return index;
}

TransitionCondition ReadCondition(const json& j, const std::string& where,
                                  const AnimatorController& c) {
    ExpectObject(j, where);
    OnlyMembers(j, where, {"parameter", "equals"});
    const std::string name = String(Required(j, where, "parameter"), Member(where, "parameter"));
    TransitionCondition cond;
    cond.parameter = c.FindParameter(name);
    // Must come before the kind is looked up below, as -1 is no valid index into c.parameters.
    if (cond.parameter < 0) throw Fault{where, "unknown parameter " + Quote(name)};
    const json* equals = Find(j, "equals");
    // The kind decides whether "equals" is forbidden or required, which is why the parameters are
    // read before any layer.
    if (c.parameters[cond.parameter].kind == ParameterKind::Trigger) {
        if (equals)
            throw Fault{where,
                        "the trigger " + Quote(name) + " takes no \"equals\" (it holds while set)"};
        cond.equals = true;
    } else {
        if (!equals)
            throw Fault{where, "the bool " + Quote(name) + " needs \"equals\": true or false"};
        cond.equals = Bool(*equals, Member(where, "equals"));
    }
    return cond;
}

// Resolves both ends and all conditions to indices, so the result holds no names. Only "from" may
// be "Any".
AnimatorTransition ReadTransition(const json& j, const std::string& where,
                                  const AnimatorLayer& layer, const AnimatorController& c) {
    ExpectObject(j, where);
    OnlyMembers(j, where, {"from", "to", "conditions", "exitTime", "duration"});
    AnimatorTransition t;
    t.from = StateIndex(layer, Required(j, where, "from"), Member(where, "from"), true);
    t.to = StateIndex(layer, Required(j, where, "to"), Member(where, "to"), false);
    if (const json* conditions = Find(j, "conditions")) {
        const std::string cw = Member(where, "conditions");
        ExpectArray(*conditions, cw);
        for (size_t i = 0; i < conditions->size(); ++i)
            t.conditions.push_back(ReadCondition((*conditions)[i], Element(cw, i), c));
    }
    if (const json* exitTime = Find(j, "exitTime")) {
        t.hasExitTime = true;
        // In units of the source state's normalized time and without an upper limit, so 1.5 is
        // accepted.
        t.exitTime = NonNegative(*exitTime, Member(where, "exitTime"));
    }
    // Transitions are instant; a blend time is accepted so files can say what they mean.
    if (const json* duration = Find(j, "duration"))
        NonNegative(*duration, Member(where, "duration"));
    // The test uses hasExitTime and not the value, so an explicit exitTime of 0 counts as an exit
    // time and passes.
    if (t.conditions.empty() && !t.hasExitTime)
        throw Fault{where, "has neither conditions nor an exitTime, so it would fire at once"};
    return t;
}

// Reads states first, then the default and the transitions, which look states up by name.
// Parameters and clips must already be in c, since states resolve clip names and conditions
// resolve parameter names.
AnimatorLayer ReadLayer(const json& j, const std::string& where, const AnimatorController& c) {
    ExpectObject(j, where);
    OnlyMembers(j, where, {"name", "default", "states", "transitions"});
    AnimatorLayer layer;
    layer.name = Name(Required(j, where, "name"), Member(where, "name"));
    const std::string sw = Member(where, "states");
    const json& states = Required(j, where, "states");
    ExpectArray(states, sw);
    if (states.empty()) throw Fault{sw, "needs at least one state"};
    for (size_t i = 0; i < states.size(); ++i) {
        const std::string w = Element(sw, i);
        const json& s = states[i];
        ExpectObject(s, w);
        OnlyMembers(s, w, {"name", "clip", "speed"});
        AnimatorState state;
        state.name = Name(Required(s, w, "name"), Member(w, "name"));
        // Keeps the name unambiguous: StateIndex takes "Any" as the wildcard before it looks at
        // the states.
        if (state.name == "Any")
            throw Fault{Member(w, "name"), "\"Any\" is kept for transitions from every state"};
        // The layer holds only the states read so far, so it is the later of two equal names that
        // gets reported. FindState returns the first match, and a second state of that name could
        // never be reached.
        if (layer.FindState(state.name) >= 0)
            throw Fault{Member(w, "name"), "a second state " + Quote(state.name)};
        const std::string clip = String(Required(s, w, "clip"), Member(w, "clip"));
        state.clip = c.FindClip(clip);
        if (state.clip < 0) throw Fault{Member(w, "clip"), "unknown clip " + Quote(clip)};
        // Zero is accepted and negative speeds are not; without the member the speed stays 1.
        if (const json* speed = Find(s, "speed"))
            state.speed = NonNegative(*speed, Member(w, "speed"));
        layer.states.push_back(std::move(state));
    }
    layer.defaultState =
        StateIndex(layer, Required(j, where, "default"), Member(where, "default"), false);
    if (const json* transitions = Find(j, "transitions")) {
        const std::string tw = Member(where, "transitions");
        ExpectArray(*transitions, tw);
        for (size_t i = 0; i < transitions->size(); ++i)
            layer.transitions.push_back(
                ReadTransition((*transitions)[i], Element(tw, i), layer, c));
    }
    return layer;
}

}  // namespace

// Parses the text, then builds the controller from the document; no Fault or JSON exception leaves
// this function, as both become an Error that starts with the file name. It fills in fileName but
// not path.
Expected<std::unique_ptr<AnimatorController>> ParseAnimatorController(std::string_view text,
                                                                      std::string_view fileName) {
    const std::string file(fileName);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // a syntax fault, or a number too large to hold
        return Error{file + ": not valid JSON: " + e.what()};
    }
    auto c = std::make_unique<AnimatorController>();
    c->fileName = file;
    try {
        if (!root.is_object()) throw Fault{"", "must be an object"};
        OnlyMembers(root, "", {"parameters", "layers", "clips"});
        // The order matters: ReadLayer resolves parameter and clip names against the lists filled
        // by these two calls, so reading layers earlier would report every such name as unknown.
        ReadParameters(root, *c);
        ReadClips(root, *c);
        const json& layers = Required(root, "", "layers");
        ExpectArray(layers, "layers");
        if (layers.empty()) throw Fault{"layers", "needs at least one layer"};
        for (size_t i = 0; i < layers.size(); ++i)
            c->layers.push_back(ReadLayer(layers[i], Element("layers", i), *c));
    } catch (const Fault& f) {
        return Error{file + ": " + (f.where.empty() ? "" : f.where + ": ") + f.what};
    } catch (const json::exception& e) {
        return Error{file + ": " + e.what()};
    }
    return c;
}

}  // namespace engine
