#pragma once
// Object is the base of everything a handle can name: scene objects and their components.
// Each live Object owns a slot in the process-wide handle table; the slot's generation moves on
// when the object dies, so every handle to it turns empty at once, wherever it is kept.
#include <cstdint>
#include <vector>

namespace zk {

struct Handle {
    // Slot 0 is never used, so a zero handle is the null handle.
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Object;

namespace detail {
struct HandleSlot {
    std::uint32_t generation = 1;
    Object* object = nullptr;
};
struct HandleTable {
    std::vector<HandleSlot> slots; // slot 0 is made with the first object
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // Looks a handle up; nullptr once the object is gone. Inline: every Ref goes through it,
    // thousands of times a frame in a battle.
    static Object* resolve(Handle h) {
        const std::vector<detail::HandleSlot>& slots = table_.slots;
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        const detail::HandleSlot& s = slots[h.index];
        return s.generation == h.generation ? s.object : nullptr;
    }
    static std::size_t liveCount() { return table_.live; }
    // Starts fetching the table's entry for the handle, for a resolve coming shortly.
    static void fetchAhead(Handle h) {
        if (h.index < table_.slots.size()) __builtin_prefetch(&table_.slots[h.index]);
    }

private:
    // Constant-initialised, so objects made during static initialisation find it ready.
    static constinit inline detail::HandleTable table_{};

    Handle handle_;
};

} // namespace zk
