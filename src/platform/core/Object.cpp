/*
 * Claims a handle-table slot for each object as it is constructed and gives it back on
 * destruction, reusing freed slots first.
 */
#include "platform/core/Object.h"

namespace zk {

Object::Object() {
    detail::HandleTable& t = table_;
    if (t.slots.empty()) t.slots.emplace_back(); // slot 0, the null handle's
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[index].object = this;
    handle_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    detail::HandleTable& t = table_;
    detail::HandleSlot& s = t.slots[handle_.index];
    s.object = nullptr;
    // A handle {5, 1} thus stays empty when slot 5 is reused, since the newcomer gets {5, 2}.
    ++s.generation;
    t.freeSlots.push_back(handle_.index);
    --t.live;
}

} // namespace zk
