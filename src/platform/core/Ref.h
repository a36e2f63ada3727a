#pragma once
// Ref<T>: a handle to a scene object or component that turns empty when its target is destroyed.
// Test it with `if (ref)`; reaching through an empty one (->, *) throws MissingReference, which
// the engine catches around every callback, logs once, and goes on with the frame.
#include "platform/core/Object.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace zk {

// Thrown where something a behaviour needs is not there. Its message says what, when the thrower
// knows; an empty Ref reached through (or an empty template instantiated) says only kEmpty, and
// the engine's report then names the behaviour's empty reference fields.
class MissingReference : public std::runtime_error {
public:
    static constexpr const char* kEmpty = "empty reference";
    explicit MissingReference(const char* what = kEmpty) : std::runtime_error(what) {}
};

// The untyped part, so the engine can walk and remap references without knowing their types.
class RefBase {
public:
    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }
    Object* object() const { return Object::resolve(handle_); }
    bool isValid() const { return object() != nullptr; }
    explicit operator bool() const { return isValid(); }
    void reset() { handle_ = {}; }

protected:
    Handle handle_;
};

template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) handle_ = p->handle();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) {
        handle_ = other.handle();
    }

    // The target, or nullptr when it is gone.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return require(); }
    T& operator*() const { return *require(); }

    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* require() const {
        T* p = get();
        if (!p) throw MissingReference();
        return p;
    }
};

} // namespace zk
