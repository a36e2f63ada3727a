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

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // Looks a handle up; nullptr once the object is gone.
    static Object* resolve(Handle h);
    static std::size_t liveCount();

private:
    Handle handle_;
};

} // namespace zk
