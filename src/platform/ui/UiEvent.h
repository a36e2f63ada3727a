#pragma once
// What a button's click, a slider's or a toggle's change calls: the designers' bindings first,
// in order, then the listeners code added. As a designer field it is the array of bindings
// (scene files write `"onClick": [ {binding}, ... ]`).
//
// Copies (instantiate, templates) carry the bindings only: listeners belong to the code that
// added them, which may not outlive the copy. A listener may add or remove listeners, and the
// event's owner may be destroyed, while it runs.
#include "platform/core/TypeBuilder.h"
#include "platform/ui/ButtonBinding.h"

#include <functional>
#include <vector>

namespace zk {

class Component;

class UiEvent {
public:
    std::vector<ButtonBinding> bindings;

    UiEvent() = default;
    UiEvent(const UiEvent& o) : bindings(o.bindings) {}
    UiEvent& operator=(const UiEvent& o) {
        bindings = o.bindings;
        return *this;
    }

    // Returns an id for remove().
    int add(std::function<void()> listener);
    void remove(int id);
    void removeAllListeners();
    std::size_t listenerCount() const;

    // Makes every call; `source` names the event in warnings (a binding whose target is gone,
    // or whose op no component has) and guards the listeners like a callback of it.
    void invoke(Component& source, const char* eventName, const Arg& value = {});

private:
    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    int invoking_ = 0;
};

// A UiEvent field reads and writes as its array of bindings.
template <> const FieldType& fieldTypeOf<UiEvent>();

} // namespace zk
