#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"

#include <cmath>
#include <set>

namespace zk {

ZK_DEFINE_TYPE(Animator, "Animator")

void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller);
    t.field("speed", &Animator::speed);
}

namespace {
std::vector<Animator*> liveAnimators;
} // namespace

const std::vector<Animator*>& Animator::live() { return liveAnimators; }

Animator::~Animator() {
    // Normally gone through onDisable already; a component destroyed some other way must not
    // leave a dangling entry behind.
    if (liveIndex_ >= 0) onDisable();
}

void Animator::onEnable() {
    if (liveIndex_ >= 0) return;
    liveIndex_ = static_cast<std::ptrdiff_t>(liveAnimators.size());
    liveAnimators.push_back(this);
}

void Animator::onDisable() {
    if (liveIndex_ < 0) return;
    const auto i = static_cast<std::size_t>(liveIndex_);
    liveAnimators[i] = liveAnimators.back();
    liveAnimators[i]->liveIndex_ = liveIndex_;
    liveAnimators.pop_back();
    liveIndex_ = -1;
}

void Animator::warnOnce(std::string_view what, std::string_view name) const {
    // Per controller and name rather than per animator: a crowd of enemies sharing a controller
    // would otherwise repeat the same line a hundred times.
    static std::set<std::string, std::less<>> seen;
    std::string key = fmt::format("{}\n{}\n{}", boundName_, what, name);
    if (!seen.insert(std::move(key)).second) return;
    Log::warn("Animator on \"{}\": controller \"{}\" has no {} \"{}\"", gameObject().path(), boundName_, what, name);
}

bool Animator::bind() const {
    if (bound_ && boundName_ == controller) return ctrl_ != nullptr;
    bound_ = true;
    boundName_ = controller;
    ctrl_ = controller.empty() ? nullptr : AnimationSystem::controller(controller);
    params_.clear();
    targets_.clear();
    trackStart_.clear();
    written_.clear();
    state_ = -1;
    time_ = 0;
    if (!ctrl_) return false;

    for (const AnimatorParameter& p : ctrl_->parameters()) params_.push_back(p.defaultValue ? 1 : 0);
    for (const AnimatorState& s : ctrl_->states()) {
        trackStart_.push_back(targets_.size());
        for (const AnimationTrack& track : s.clip) {
            Transform* t = track.path.empty() ? &transform() : transform().find(track.path);
            if (!t) warnOnce("child for its clip at", track.path);
            targets_.emplace_back(t);
        }
    }
    trackStart_.push_back(targets_.size());
    written_.assign(targets_.size(), Written{});
    state_ = ctrl_->defaultState();
    return true;
}

const AnimatorController* Animator::runtimeController() const { return bind() ? ctrl_.get() : nullptr; }

void Animator::enter(int state) {
    state_ = state;
    time_ = 0;
}

void Animator::play(std::string_view stateName) {
    if (!bind()) {
        if (controller.empty()) Log::warn("Animator on \"{}\" has no controller; play(\"{}\") ignored", gameObject().path(), stateName);
        return;
    }
    const int s = ctrl_->findState(stateName);
    if (s < 0) {
        warnOnce("state", stateName);
        return;
    }
    enter(s);
}

void Animator::setBool(std::string_view name, bool value) {
    if (!bind()) return;
    const int p = ctrl_->findParameter(name);
    if (p < 0) {
        warnOnce("parameter", name);
        return;
    }
    params_[static_cast<std::size_t>(p)] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
    if (!bind()) return false;
    const int p = ctrl_->findParameter(name);
    if (p < 0) {
        warnOnce("parameter", name);
        return false;
    }
    return params_[static_cast<std::size_t>(p)] != 0;
}

AnimatorStateInfo Animator::currentState() const {
    AnimatorStateInfo info;
    if (!bind()) return info;
    const AnimatorState& s = ctrl_->states()[static_cast<std::size_t>(state_)];
    info.name = s.name;
    info.tag = s.tag;
    info.length = s.length;
    info.loop = s.loop;
    info.normalizedTime = static_cast<float>(time_ / s.length);
    return info;
}

void Animator::advance(float dt) {
    if (!bind()) return;
    time_ += static_cast<double>(dt) * speed;
    if (time_ < 0) time_ = 0; // a negative speed runs back to the start and rests there

    const auto& states = ctrl_->states();
    const double normalized = time_ / states[static_cast<std::size_t>(state_)].length;
    for (const AnimatorTransition& t : ctrl_->transitions()) {
        if (t.from == AnimatorTransition::kAnyState) {
            // Otherwise an any-state transition whose conditions stay true restarts its target
            // on every frame.
            if (t.to == state_) continue;
        } else if (t.from != state_) {
            continue;
        }
        // Frame times add up in float: the frame that ends the state may fall a hair short of 1.
        if (t.exitTime && normalized + 1e-5 < *t.exitTime) continue;
        bool ok = true;
        for (const AnimatorCondition& c : t.conditions)
            if ((params_[static_cast<std::size_t>(c.parameter)] != 0) != c.value) {
                ok = false;
                break;
            }
        if (!ok) continue;
        enter(t.to);
        break;
    }
    applyClip();
}

namespace {
constexpr std::size_t kMaxPrefetched = 16;
} // namespace

void Animator::fetchAhead() const {
    __builtin_prefetch(&gameObject());
    __builtin_prefetch(targets_.data());
    __builtin_prefetch(written_.data());
    __builtin_prefetch(params_.data());
}

void Animator::fetchLimbsAhead() const {
    if (!bound_ || !ctrl_ || state_ < 0) return;
    const std::size_t si = static_cast<std::size_t>(state_);
    for (std::size_t i = trackStart_[si]; i < trackStart_[si + 1]; ++i) Object::fetchAhead(targets_[i].handle());
}

void Animator::applyClip() {
    const std::size_t si = static_cast<std::size_t>(state_);
    const AnimatorState& s = ctrl_->states()[si];
    if (s.clip.empty()) return;
    float t;
    if (s.loop) {
        t = static_cast<float>(std::fmod(time_, static_cast<double>(s.length)));
    } else {
        t = static_cast<float>(std::min(time_, static_cast<double>(s.length)));
    }
    // The limbs lie all over memory: each is looked up and fetched before any is posed, so that
    // the waits overlap instead of queueing one behind the other.
    const std::size_t first = trackStart_[si];
    const std::size_t n = std::min(s.clip.size(), kMaxPrefetched);
    Transform* fetched[kMaxPrefetched];
    for (std::size_t i = 0; i < n; ++i) {
        fetched[i] = targets_[first + i].get();
        if (!fetched[i]) continue;
        // The local pose at the start, and the dirty flag and version at the end, which a write moves.
        const char* at = reinterpret_cast<const char*>(fetched[i]);
        __builtin_prefetch(at);
        __builtin_prefetch(at + 64);
        __builtin_prefetch(at + sizeof(Transform) - 1);
    }
    for (std::size_t i = 0; i < s.clip.size(); ++i) {
        const std::size_t slot = first + i;
        Transform* target = i < n ? fetched[i] : targets_[slot].get();
        if (!target) continue;
        const AnimationTrack& track = s.clip[i];
        // A write of what the target already holds changes nothing: skipping it spares the target
        // and its children being marked moved. A rotation is compared as this track last left it.
        if (!track.position.empty()) {
            const Vec3 v = AnimatorController::sample(track.position, t);
            if (target->localPosition() != v) target->setLocalPosition(v);
        }
        if (!track.rotation.empty()) {
            const Vec3 v = AnimatorController::sample(track.rotation, t);
            Written& w = written_[slot];
            if (!w.valid || v != w.euler || target->localRotation() != w.rotation) {
                target->setLocalEulerAngles(v);
                w.euler = v;
                w.rotation = target->localRotation();
                w.valid = true;
            }
        }
        if (!track.scale.empty()) {
            const Vec3 v = AnimatorController::sample(track.scale, t);
            if (target->localScale() != v) target->setLocalScale(v);
        }
    }
}

} // namespace zk
