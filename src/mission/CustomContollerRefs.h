#pragma once
// The lookups CustomContoller's files share: its set-up, form switches and outcomes all reach
// into the designer's arrays and the scene's panels by index.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <fmt/format.h>

#include <cstddef>
#include <vector>

namespace zk::contollerRefs {

// Element `index` of a designer-set array; a missing element is a missing reference, reported
// by the engine like any other.
template <class T> const T& element(const std::vector<T>& list, int index, const char* field) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw MissingReference(fmt::format("CustomContoller.{}[{}] is not set", field, index).c_str());
    return list[static_cast<std::size_t>(index)];
}

inline GameObject& child(GameObject& parent, int index) {
    Transform* c = parent.transform().child(index);
    if (!c) throw MissingReference(fmt::format("child {} of '{}' is missing", index, parent.name()).c_str());
    return c->gameObject();
}

inline void setActive(const Ref<GameObject>& o, bool on) { o->setActive(on); }

} // namespace zk::contollerRefs
