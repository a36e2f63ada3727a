// Fuzz target for animator controller files (data/animators/*.json): one input is one file. An
// AnimatorControllerError naming the file is the expected answer to bad input. A controller that
// parses must hold together as the animator relies on it (indices that name real states and
// parameters, positive lengths, keys in time order within the state) and sample to finite values.
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Aborting is how a finding reaches the fuzzer, which keeps the input as a crash. As it does not
// return, the code after a failed check can rely on the condition.
[[noreturn]] void finding(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "animator fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void checkChannel(const std::vector<zk::AnimationKey>& keys, const zk::AnimatorState& state) {
    if (keys.empty()) return;
    float last = 0;
    for (const zk::AnimationKey& k : keys) {
        // Written as a negated >= so that a time that is not a number is caught too; k.time < last
        // would let it through. Starting from 0 also rules out negative times, while equal times
        // pass: 0, 0.5, 0.5 is in order, 0.5, 0.4 is not.
        if (!(k.time >= last) || k.time > state.length) finding("a key out of order or past its state", state.name);
        last = k.time;
    }
    // Before the start, at it, inside, at the end and far past it. A state of length 2 is sampled
    // at -1, 0, 0.74, 2 and 6.
    for (float t : {-1.0f, 0.0f, state.length * 0.37f, state.length, state.length * 3}) {
        const zk::Vec3 v = zk::AnimatorController::sample(keys, t);
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) finding("a sample is not finite", state.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const zk::AnimatorController> c;
    try {
        c = zk::AnimatorController::parse(text, "fuzz.json", "fuzz");
    } catch (const zk::AnimatorControllerError& e) {
        // rfind() with position 0 is a test for the prefix. Other exception types are not caught
        // here and end the process, which counts as a finding as well.
        if (std::string(e.what()).rfind("fuzz.json: ", 0) != 0) finding("an error that does not name the file", e.what());
        if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "%s\n", e.what());
        return 0;
    }
    if (!c) finding("parse returned nothing");
    const int states = static_cast<int>(c->states().size());
    const int params = static_cast<int>(c->parameters().size());
    if (states < 1 || c->defaultState() < 0 || c->defaultState() >= states) finding("no usable default state");
    for (const zk::AnimatorState& s : c->states()) {
        // Comes before the channels, because their sample times are worked out from this length.
        // The first half catches zero, negatives and not-a-number, the second infinity.
        if (!(s.length > 0) || !std::isfinite(s.length)) finding("a state without a positive length", s.name);
        if (c->findState(s.name) < 0) finding("a state that cannot be found by its name", s.name);
        for (const zk::AnimationTrack& t : s.clip) {
            checkChannel(t.position, s);
            checkChannel(t.rotation, s);
            checkChannel(t.scale, s);
        }
    }
    for (const zk::AnimatorTransition& t : c->transitions()) {
        // Only the source may be kAnyState; the target has to be a real index, so with 3 states it
        // is 0, 1 or 2.
        if (t.to < 0 || t.to >= states || t.from < zk::AnimatorTransition::kAnyState || t.from >= states)
            finding("a transition between states that do not exist");
        for (const zk::AnimatorCondition& k : t.conditions)
            if (k.parameter < 0 || k.parameter >= params) finding("a condition on a parameter that does not exist");
        if (t.exitTime && (!std::isfinite(*t.exitTime) || *t.exitTime < 0)) finding("a bad exit time");
        // Without conditions, the exit time is the only thing left that can trigger it.
        if (t.conditions.empty() && !t.exitTime) finding("a transition that can never fire");
    }
    if (std::getenv("ZK_FUZZ_VERBOSE")) std::fprintf(stderr, "parsed %d states\n", states);
    return 0;
}
