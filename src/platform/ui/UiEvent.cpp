/*
 * Fires a UI event: first the designers' bindings in order, then the listeners added from code. A
 * binding is resolved by target, component type and operation name at the moment of the call, and
 * one that cannot be resolved logs a warning and does not stop the rest. Callbacks may add or
 * remove listeners, or fire the event again; invoking_ counts the nested runs so that the listener
 * list is compacted only when none is active.
 */
#include "platform/ui/UiEvent.h"

#include "platform/core/World.h"

#include <algorithm>

namespace zk {

// Presents the event to the type system as an array of bindings: size, resize and at touch only
// those, so code listeners are not among its elements.
template <> const FieldType& fieldTypeOf<UiEvent>() {
    static const FieldType t = [] {
        FieldType f{};
        f.kind = FieldKind::Array;
        f.element = &fieldTypeOf<ButtonBinding>();
        f.copy = [](void* d, const void* s) { *static_cast<UiEvent*>(d) = *static_cast<const UiEvent*>(s); };
        f.size = [](const void* a) { return static_cast<const UiEvent*>(a)->bindings.size(); };
        f.resize = [](void* a, std::size_t n) { static_cast<UiEvent*>(a)->bindings.resize(n); };
        f.at = [](void* a, std::size_t i) -> void* { return &static_cast<UiEvent*>(a)->bindings[i]; };
        return f;
    }();
    return t;
}

int UiEvent::add(std::function<void()> listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void UiEvent::remove(int id) {
    // The slot is emptied first and erased only outside a run, because invoke walks the list by
    // index and erasing would shift later listeners. An unknown id changes nothing.
    for (Listener& l : listeners_)
        if (l.id == id) l.fn = nullptr;
    if (invoking_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

void UiEvent::removeAllListeners() {
    for (Listener& l : listeners_) l.fn = nullptr;
    if (invoking_ == 0) listeners_.clear();
}

std::size_t UiEvent::listenerCount() const {
    // Slots emptied during a run may still be in the list, so its size alone would count too many.
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.fn); }));
}

namespace {
// Walks up the base types, so a binding naming "Selectable" also matches a Slider or a Toggle.
bool typeNamed(const TypeInfo& t, std::string_view name) {
    for (const TypeInfo* i = &t; i; i = i->base)
        if (i->name == name) return true;
    return false;
}

void call(Component& source, const char* eventName, std::size_t index, const ButtonBinding& b, const Arg& value) {
    GameObject* target = b.target.get();
    if (!target) {
        Log::warn("{} '{}': {} binding {} ({}) has no target", source.type().name, source.gameObject().path(), eventName,
                  index, b.op);
        return;
    }
    Arg arg;
    if (!b.argument(value, arg)) {
        Log::warn("{} '{}': {} binding {} ({}) has an argument type '{}' it cannot pass", source.type().name,
                  source.gameObject().path(), eventName, index, b.op, b.argType);
        return;
    }
    World& world = source.world();
    // The object itself is not in its component list, so it gets its own branch; an operation
    // other than SetActive falls through to the warning below.
    if (b.component == "GameObject") {
        if (b.op == "SetActive") {
            world.guarded(source, eventName, [&] { target->setActive(argToBool(arg)); });
            return;
        }
    } else {
        bool any = false;
        // Index loop: an operation may add components.
        for (std::size_t i = 0; i < target->components().size(); ++i) {
            Component& c = *target->components()[i];
            // The loop does not stop at the first match: with an empty component name, every
            // component that has the operation is called.
            if (!b.component.empty() && !typeNamed(c.type(), b.component)) continue;
            const OpInfo* op = c.type().op(b.op);
            if (!op) continue;
            // Set before the call, so the closing warning means only that no operation was found,
            // not that one failed.
            any = true;
            world.guarded(c, op->name.c_str(), [&] { op->call(c, arg); });
        }
        if (any) return;
    }
    Log::warn("{} '{}': no {} on '{}' has the operation '{}' ({} binding {})", source.type().name,
              source.gameObject().path(), b.component.empty() ? "component" : b.component.c_str(), target->path(),
              b.op, eventName, index);
}
} // namespace

void UiEvent::invoke(Component& source, const char* eventName, const Arg& value) {
    // Copies: an operation may change this event's bindings while it runs.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const ButtonBinding b = bindings[i];
        call(source, eventName, i, b, value);
    }
    ++invoking_;
    // Fixed before the loop, so listeners added during this run wait for the next one.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Skips a listener that an earlier one has just removed.
        if (!listeners_[i].fn) continue;
        // Copied because the callback may remove itself or grow the list, which would destroy or
        // move the function while it runs.
        const std::function<void()> fn = listeners_[i].fn;
        source.world().guarded(source, eventName, fn);
    }
    // Only the outermost run erases emptied slots; a nested one leaves the indices of the run
    // around it intact.
    if (--invoking_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.fn; });
}

} // namespace zk
