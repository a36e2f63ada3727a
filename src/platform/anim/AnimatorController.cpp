/*
 * Turns an animator's JSON text into a read-only AnimatorController and samples its keyframes.
 * load reads the file and hands the text to parse, which converts parameters, then states, then
 * transitions and the default state, because the later parts refer to the earlier ones by index.
 * Reader checks values on the way and throws AnimatorControllerError at the first fault, so no
 * half-built controller gets out. sample depends on the time order that parse enforces.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/DataFile.h"
#include "platform/scene/JsonLimits.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace zk {

namespace {

using Json = nlohmann::json;

// Walks the document keeping the JSON path of the value in hand, so that every complaint can
// say where it is.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    // Never returns, so callers go on to use a checked value without an else branch. An empty path
    // means the document as a whole and is left out of the message; otherwise it reads like
    // "guard.json: states[0].length: missing".
    [[noreturn]] void fail(const std::string& path, std::string_view what) const {
        if (path.empty()) throw AnimatorControllerError(fmt::format("{}: {}", source_, what));
        throw AnimatorControllerError(fmt::format("{}: {}: {}", source_, path, what));
    }

    // Typos in key names would otherwise silently lose a setting.
    void onlyKeys(const Json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) const {
        // Callers run object() on the value first: in nlohmann::json, key() on an iterator throws
        // for anything but an object.
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
                fail(join(path, it.key()), "unknown key");
    }

    // Hands back the same reference it was given, so a check and a binding fit in one statement;
    // the result lives only as long as the document.
    const Json& object(const Json& v, const std::string& path) const {
        if (!v.is_object()) fail(path, "expected an object");
        return v;
    }

    std::string string(const Json& v, const std::string& path) const {
        if (!v.is_string()) fail(path, "expected a string");
        return v.get<std::string>();
    }

    bool boolean(const Json& v, const std::string& path) const {
        if (!v.is_boolean()) fail(path, "expected true or false");
        return v.get<bool>();
    }

    float number(const Json& v, const std::string& path) const {
        if (!v.is_number()) fail(path, "expected a number");
        const double d = v.get<double>();
        // The bound lies below the largest float, about 3.4e38, so the narrowing cannot overflow:
        // 1e39 fits a double but is refused here.
        if (!std::isfinite(d) || std::fabs(d) > 1e30) fail(path, "number out of range");
        return static_cast<float>(d);
    }

    Vec3 vec3(const Json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != 3) fail(path, "expected an array of three numbers");
        return {number(v[0], index(path, 0)), number(v[1], index(path, 1)), number(v[2], index(path, 2))};
    }

    static std::string join(const std::string& path, std::string_view key) {
        return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
    }
    static std::string index(const std::string& path, std::size_t i) { return fmt::format("{}[{}]", path, i); }

private:
    // Held by reference, so the string passed to the constructor must outlive the Reader, as
    // parse's source argument does.
    const std::string& source_;
};

} // namespace

std::shared_ptr<const AnimatorController> AnimatorController::parse(std::string_view text, const std::string& source,
                                                                     std::string name) {
    Reader r(source);
    Json doc;
    try {
        doc = parseWithinLimits(text);
    } catch (const JsonLimitError& e) {
        r.fail({}, e.what());
    } catch (const Json::exception& e) {
        // Not only syntax: a number too large for a double is an out_of_range from the parser.
        // The library's message already gives line and column; drop its internal exception id.
        std::string what = e.what();
        if (auto p = what.find("] "); what.rfind("[json.exception.", 0) == 0 && p != std::string::npos)
            what = what.substr(p + 2);
        r.fail({}, fmt::format("not valid JSON: {}", what));
    }

    auto c = std::make_shared<AnimatorController>();
    c->name_ = std::move(name);
    r.object(doc, {});
    r.onlyKeys(doc, {}, {"states", "parameters", "transitions", "defaultState"});

    // Parameters first: conditions refer to them.
    if (auto it = doc.find("parameters"); it != doc.end()) {
        r.object(*it, "parameters");
        // nlohmann::json keeps object keys sorted, so indices follow the names and not the file:
        // "run" written before "aim" still gives aim 0 and run 1. Animator::bind fills its params_
        // in this same order.
        for (auto p = it->begin(); p != it->end(); ++p) {
            if (p.key().empty()) r.fail("parameters", "a parameter needs a name");
            c->parameters_.push_back({p.key(), r.boolean(*p, Reader::join("parameters", p.key()))});
        }
    }

    auto states = doc.find("states");
    if (states == doc.end()) r.fail("states", "missing");
    if (!states->is_array() || states->empty()) r.fail("states", "expected a non-empty array of states");
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string path = Reader::index("states", i);
        const Json& s = r.object((*states)[i], path);
        r.onlyKeys(s, path, {"name", "tag", "length", "loop", "clip"});
        AnimatorState st;
        if (!s.contains("name")) r.fail(Reader::join(path, "name"), "missing");
        st.name = r.string(s["name"], Reader::join(path, "name"));
        if (st.name.empty()) r.fail(Reader::join(path, "name"), "must not be empty");
        // The state joins states_ only at the end of its pass, so this search sees just the
        // earlier ones. Names must be unique because findState stops at the first match.
        if (c->findState(st.name) >= 0) r.fail(Reader::join(path, "name"), fmt::format("duplicate state \"{}\"", st.name));
        if (s.contains("tag")) st.tag = r.string(s["tag"], Reader::join(path, "tag"));
        if (!s.contains("length")) r.fail(Reader::join(path, "length"), "missing");
        st.length = r.number(s["length"], Reader::join(path, "length"));
        // Tested after the narrowing to float: 1e-50 is positive in the file but becomes 0 and is
        // refused. Animator divides its time by this length.
        if (!(st.length > 0)) r.fail(Reader::join(path, "length"), "must be a positive number of seconds");
        if (s.contains("loop")) st.loop = r.boolean(s["loop"], Reader::join(path, "loop"));
        if (auto clip = s.find("clip"); clip != s.end()) {
            const std::string clipPath = Reader::join(path, "clip");
            r.object(*clip, clipPath);
            for (auto t = clip->begin(); t != clip->end(); ++t) {
                const std::string trackPath = Reader::join(clipPath, t.key());
                if (!t->is_array() || t->empty()) r.fail(trackPath, "expected a non-empty array of keyframes");
                AnimationTrack track;
                track.path = t.key();
                // Times cannot be negative, so the first keyframe always passes the order check.
                // Equal times pass too: keys at 0, 0.5 and 0.5 are accepted and make the value
                // jump.
                float last = -1;
                for (std::size_t k = 0; k < t->size(); ++k) {
                    const std::string keyPath = Reader::index(trackPath, k);
                    const Json& key = r.object((*t)[k], keyPath);
                    r.onlyKeys(key, keyPath, {"time", "position", "rotation", "scale"});
                    if (!key.contains("time")) r.fail(Reader::join(keyPath, "time"), "missing");
                    const float time = r.number(key["time"], Reader::join(keyPath, "time"));
                    if (time < 0 || time > st.length)
                        r.fail(Reader::join(keyPath, "time"), fmt::format("must lie within the state's length (0 to {})", st.length));
                    if (time < last) r.fail(Reader::join(keyPath, "time"), "keyframes must be in time order");
                    last = time;
                    bool any = false;
                    // Each channel keeps its own key list, and a keyframe adds only to those it
                    // names. With rotations at 0 and 1 and just a position at 0.5, rotation has
                    // two keys and is blended straight across 0.5. A channel that is never named
                    // stays empty, and Animator::applyClip skips it.
                    auto channel = [&](const char* field, std::vector<AnimationKey>& into) {
                        if (auto v = key.find(field); v != key.end()) {
                            into.push_back({time, r.vec3(*v, Reader::join(keyPath, field))});
                            any = true;
                        }
                    };
                    channel("position", track.position);
                    channel("rotation", track.rotation);
                    channel("scale", track.scale);
                    if (!any) r.fail(keyPath, "a keyframe needs a position, rotation or scale");
                }
                st.clip.push_back(std::move(track));
            }
        }
        c->states_.push_back(std::move(st));
    }

    // Used only once all states are stored, so a transition may name them in any order. As a
    // "from", the word "any" is the wildcard even if a state bears that name; elsewhere it is
    // looked up like other names.
    auto stateNamed = [&](const Json& v, const std::string& path, bool allowAny) {
        const std::string n = r.string(v, path);
        if (allowAny && n == "any") return AnimatorTransition::kAnyState;
        const int idx = c->findState(n);
        if (idx < 0) r.fail(path, fmt::format("no state named \"{}\"", n));
        return idx;
    };

    if (auto it = doc.find("transitions"); it != doc.end()) {
        if (!it->is_array()) r.fail("transitions", "expected an array");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const std::string path = Reader::index("transitions", i);
            const Json& t = r.object((*it)[i], path);
            r.onlyKeys(t, path, {"from", "to", "conditions", "exitTime"});
            AnimatorTransition tr;
            if (!t.contains("from")) r.fail(Reader::join(path, "from"), "missing");
            if (!t.contains("to")) r.fail(Reader::join(path, "to"), "missing");
            tr.from = stateNamed(t["from"], Reader::join(path, "from"), true);
            tr.to = stateNamed(t["to"], Reader::join(path, "to"), false);
            if (auto conds = t.find("conditions"); conds != t.end()) {
                const std::string condPath = Reader::join(path, "conditions");
                r.object(*conds, condPath);
                for (auto k = conds->begin(); k != conds->end(); ++k) {
                    const int p = c->findParameter(k.key());
                    if (p < 0) r.fail(Reader::join(condPath, k.key()), "not a declared parameter");
                    tr.conditions.push_back({p, r.boolean(*k, Reader::join(condPath, k.key()))});
                }
            }
            if (auto e = t.find("exitTime"); e != t.end()) {
                // Counted in lengths of the state, not seconds: with a length of 2, an exit time
                // of 0.5 is reached after 1 second. Values above 1 are allowed, since Animator
                // does not wrap its time when a state loops; 3 waits for three full runs.
                tr.exitTime = r.number(*e, Reader::join(path, "exitTime"));
                if (*tr.exitTime < 0) r.fail(Reader::join(path, "exitTime"), "must not be negative");
            }
            // It would fire on every frame and the state machine could never rest.
            if (tr.conditions.empty() && !tr.exitTime)
                r.fail(path, "a transition needs conditions or an exit time");
            // File order is kept and matters: Animator::advance takes the first transition that
            // fits, so the earlier of two matching ones wins.
            c->transitions_.push_back(std::move(tr));
        }
    }

    if (auto it = doc.find("defaultState"); it != doc.end()) c->defaultState_ = stateNamed(*it, "defaultState", false);
    return c;
}

// The controller is named after the file without folder or extension, "animators/guard.json"
// giving "guard", while errors carry the full path. Failures are thrown;
// AnimationSystem::controller catches them, logs them and returns nullptr.
std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& path) {
    const DataFile::Result file = DataFile::read(path, kMaxFileBytes);
    if (!file.ok()) throw AnimatorControllerError(fmt::format("{}: cannot be read ({})", path, file.error));
    return parse(file.bytes, path, std::filesystem::path(path).stem().string());
}

// Gives the index that transitions and Animator store, or -1 when the name is absent. parse also
// calls it while the list is still being filled.
int AnimatorController::findState(std::string_view n) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == n) return static_cast<int>(i);
    return -1;
}

// The list must not be empty, since front() and back() are read at once; callers test the channel
// first. Outside the keyed range the nearest end value holds.
Vec3 AnimatorController::sample(const std::vector<AnimationKey>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two returns above ensure there is one and that it
    // is not the first key, so stepping back is valid. With keys at 0, 0.5, 0.5 and 1, time 0.5
    // gives the last key as hi and the second 0.5 key as lo, so the later of the two equal keys
    // applies.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    if (span <= 0) return hi->value;
    // Keys at 0 and 2 with values 10 and 20 give 12.5 at time 0.5, a quarter of the way. Rotations
    // are blended as plain Euler numbers too, so going from 350 to 10 passes through 180 and does
    // not take the short way round.
    return lerp(lo->value, hi->value, (time - lo->time) / span);
}

} // namespace zk
