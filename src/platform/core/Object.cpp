#include "platform/core/Object.h"

namespace zk {
namespace {
struct Slot {
    std::uint32_t generation = 1;
    Object* object = nullptr;
};

struct HandleTable {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

HandleTable& table() {
    static HandleTable t;
    return t;
}
} // namespace

Object::Object() {
    HandleTable& t = table();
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
    HandleTable& t = table();
    Slot& s = t.slots[handle_.index];
    s.object = nullptr;
    ++s.generation;
    t.freeSlots.push_back(handle_.index);
    --t.live;
}

Object* Object::resolve(Handle h) {
    const HandleTable& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.object : nullptr;
}

std::size_t Object::liveCount() { return table().live; }

} // namespace zk
