/*
 * Builds, at compile time and on first use, the tables through which the engine reads, writes and
 * calls component members by name. ZK_DEFINE_TYPE makes staticType(), which runs
 * TypeBuilder::build; that hands a builder to the type's describe, and each field or op call there
 * appends an entry. A field entry pairs an accessor, which finds the member in an object, with a
 * shared FieldType, which tells how to handle the value. Records go the same way through
 * RecordBuilder. The finished tables are function-local statics, so pointers to them stay good
 * while the program runs.
 */
#pragma once
// Describing a component type to the engine. In the class: ZK_TYPE(MyBehaviour). In its .cpp:
//
//   ZK_DEFINE_TYPE(MyBehaviour, "MyBehaviour")
//   void MyBehaviour::describe(TypeBuilder<MyBehaviour>& t) {
//       t.field("speed", &MyBehaviour::speed);
//       t.field("Player", &MyBehaviour::Player, Required);
//       t.op("Play", &MyBehaviour::Play);          // void Play(); or void Play(int) ...
//       t.op("LevelSuccess", &MyBehaviour::LevelSuccess); // Sequence LevelSuccess(): starts it
//   }
//
// Field types are deduced from the member: bool, int, float, std::string, Vec2, Vec3, Color,
// Ref<GameObject>, Ref<SomeComponent>, Template, Sprite, Material, SoundClip, records (structs
// with a static describe(RecordBuilder<R>&)) and std::vector of any of these.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <concepts>
#include <stdexcept>
#include <type_traits>

namespace zk {

inline constexpr bool Required = true;

template <class R> class RecordBuilder;
template <class M> const FieldType& fieldTypeOf();

namespace detail {
// Both pointers must point to a real M, since the types are erased and nothing is checked here.
template <class M> void copyValue(void* d, const void* s) { *static_cast<M*>(d) = *static_cast<const M*>(s); }

template <class M> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class M> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
// Having a static describe that takes a RecordBuilder is all that makes a struct a record; no base
// class is needed.
template <class R>
concept RecordType = requires(RecordBuilder<R>& b) { R::describe(b); };

template <class T> const TypeInfo& staticTypeOf() { return T::staticType(); }
template <class R> const RecordInfo& recordInfoOf();

// Picks the kind by exact type, so a member of type double or unsigned does not pass for float or
// int. Members of FieldType that the chosen kind does not use keep their initial values.
template <class M> FieldType makeFieldType() {
    FieldType t{};
    t.copy = &copyValue<M>;
    if constexpr (std::is_same_v<M, bool>) t.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>) t.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>) t.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>) t.kind = FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>) t.kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vec3>) t.kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Color>) t.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<M, Template>) t.kind = FieldKind::Template;
    else if constexpr (std::is_same_v<M, Sprite>) t.kind = FieldKind::Sprite;
    else if constexpr (std::is_same_v<M, Material>) t.kind = FieldKind::Material;
    else if constexpr (std::is_same_v<M, SoundClip>) t.kind = FieldKind::Sound;
    else if constexpr (std::is_same_v<M, Ref<GameObject>>) t.kind = FieldKind::ObjectRef;
    else if constexpr (IsRef<M>::value) {
        // Ref<GameObject> was matched just above, so this branch sees only other targets.
        t.kind = FieldKind::ComponentRef;
        // Stores the function, not its result: two components that refer to each other would
        // otherwise each need the other's table while building their own.
        t.componentType = &staticTypeOf<typename IsRef<M>::Target>;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        t.kind = FieldKind::Array;
        // The element type is built at once, so nested vectors are described level by level down
        // to the innermost element.
        t.element = &fieldTypeOf<E>();
        t.size = [](const void* a) { return static_cast<const M*>(a)->size(); };
        t.resize = [](void* a, std::size_t n) { static_cast<M*>(a)->resize(n); };
        // The pointer is good only until the vector is resized, and the index is not checked.
        t.at = [](void* a, std::size_t i) -> void* { return &(*static_cast<M*>(a))[i]; };
    } else if constexpr (RecordType<M>) {
        t.kind = FieldKind::Record;
        // Also a function, called later, so that a record may hold a vector of its own type
        // without endless recursion.
        t.record = &recordInfoOf<M>;
    } else {
        // The condition depends on M, so it fails only when an unsupported type really reaches
        // this branch.
        static_assert(sizeof(M) == 0, "this member type cannot be a designer field");
    }
    return t;
}

// Returns by value with references and const stripped, so an operation taking const std::string&
// is given a temporary that lives until its call ends.
template <class A> auto convertArg(const Arg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return argToInt(a);
    else if constexpr (std::is_same_v<D, float>) return argToFloat(a);
    else if constexpr (std::is_same_v<D, bool>) return argToBool(a);
    else if constexpr (std::is_same_v<D, std::string>) return argToString(a);
    else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
        if (auto* r = std::get_if<Ref<GameObject>>(&a)) return *r;
        throw std::invalid_argument("expected object");
    } else if constexpr (std::is_same_v<D, GameObject*>) {
        // The pointer is null if the object has since been destroyed, so an operation taking
        // GameObject* must be ready for that.
        if (auto* r = std::get_if<Ref<GameObject>>(&a)) return r->get();
        throw std::invalid_argument("expected object");
    } else {
        static_assert(sizeof(D) == 0, "operations take int, float, bool, string or an object");
    }
}

// Anything that is not a number, bool or string is labelled Object; convertArg is what rejects
// unsupported types at compile time.
template <class A> constexpr ArgKind argKindFor() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else return ArgKind::Object;
}

template <class Owner, class M, class C> std::function<void*(void*)> accessor(M C::*member) {
    // The void* must have been made from an Owner*, which for components means Component* and not
    // the derived type; the cast down to C then applies any offset between them.
    return [member](void* o) -> void* { return &(static_cast<C*>(static_cast<Owner*>(o))->*member); };
}
} // namespace detail

// There is one instance per member type, so all int fields, say, share the same description.
template <class M> const FieldType& fieldTypeOf() {
    static const FieldType t = detail::makeFieldType<M>();
    return t;
}

// Collects a record's fields with accessors that start from the record itself, not from the
// component that holds it.
template <class R> class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class M, class C> RecordBuilder& field(std::string name, M C::*member, bool required = false) {
        info_.fields.push_back({std::move(name), &fieldTypeOf<M>(), detail::accessor<R>(member), required});
        return *this;
    }

private:
    RecordInfo& info_;
};

// Filled by a lambda inside the static's initialiser, so describe runs once and callers get only
// the complete table.
template <class R> const RecordInfo& detail::recordInfoOf() {
    static const RecordInfo info = [] {
        RecordInfo r;
        RecordBuilder<R> b(r);
        R::describe(b);
        return r;
    }();
    return info;
}

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    static TypeInfo build(const char* name) {
        TypeInfo info;
        info.name = name;
        // Abstract types and those without a default constructor are still described, but get no
        // create function.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        // The dynamic_cast accepts objects of derived types too.
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        // The builder refers to the local info, so describe must not keep it for later.
        TypeBuilder b(info);
        if constexpr (requires { T::describe(b); }) T::describe(b);
        return info;
    }

    // Takes the base type's fields, operations and execution order first.
    template <class B> TypeBuilder& base() {
        const TypeInfo& b = B::staticType();
        info_.base = &b;
        // Inserted at the front, so the base's entries come first even if describe has already
        // added its own. The base's accessors work unchanged, since they start from Component.
        info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
        info_.ops.insert(info_.ops.begin(), b.ops.begin(), b.ops.end());
        // This overwrites the order, so a type that wants its own must call order() after base().
        info_.executionOrder = b.executionOrder;
        return *this;
    }

    template <class M, class C> TypeBuilder& field(std::string name, M C::*member, bool required = false) {
        info_.fields.push_back({std::move(name), &fieldTypeOf<M>(), detail::accessor<Component>(member), required});
        return *this;
    }

    // The pattern matches non-const member functions only. C may be a base of T, so inherited
    // methods can be registered as well.
    template <class R, class C, class... A> TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        OpInfo o;
        o.name = std::move(name);
        o.startsSequence = std::is_same_v<R, Sequence>;
        if constexpr (sizeof...(A) == 1) o.arg = detail::argKindFor<A...>();
        o.call = [fn](Component& c, const Arg& a) {
            // Unchecked, so the caller must pass a component that is a T, for instance one that
            // isInstance accepts.
            T& self = static_cast<T&>(c);
            if constexpr (std::is_same_v<R, Sequence>) {
                // The coroutine has not begun when the method returns its Sequence; startSequence
                // takes ownership and runs it. Results of other return types are dropped.
                if constexpr (sizeof...(A) == 0) self.startSequence((self.*fn)());
                else self.startSequence((self.*fn)(detail::convertArg<A...>(a)));
            } else {
                if constexpr (sizeof...(A) == 0) (self.*fn)();
                else (self.*fn)(detail::convertArg<A...>(a));
            }
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    // Lower runs earlier in each pass; the default is 0.
    TypeBuilder& order(int executionOrder) {
        info_.executionOrder = executionOrder;
        return *this;
    }

private:
    TypeInfo& info_;
};

} // namespace zk

// The table is built on the first call of staticType(), so base<B>() can ask for another type's
// table during static initialisation, whichever source file is initialised first.
#define ZK_DEFINE_TYPE(T, NAME)                                                  \
    const ::zk::TypeInfo& T::staticType() {                                      \
        static const ::zk::TypeInfo info = ::zk::TypeBuilder<T>::build(NAME);    \
        return info;                                                             \
    }
