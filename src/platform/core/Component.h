#pragma once
// A Component lives on one GameObject, which owns it; it dies with its object or by
// World::destroy(component) at the end of the frame. Engine components (colliders, cameras, UI
// elements) and the game's behaviours derive from it. Every concrete type declares ZK_TYPE and
// defines it with ZK_DEFINE_TYPE (TypeBuilder.h), which gives it a name, fields and operations.
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

#include <string>

#define ZK_TYPE(T)                                                       \
public:                                                                  \
    static const ::zk::TypeInfo& staticType();                           \
    const ::zk::TypeInfo& type() const override { return staticType(); }

namespace zk {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override;

    virtual const TypeInfo& type() const = 0;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return *transform_; }
    World& world() const;
    const std::string& name() const;

    // Transforms are always enabled; other components may be switched off.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T> T* getComponent() const;

    // Lifecycle, called by the engine (see docs/architecture.md for the order).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // After instantiate copied the designer fields from `original` into this one.
    virtual void onCloned(const Component& original) { (void)original; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr; // the owner's, kept here: behaviours ask for it all the time
    bool enabled_ = true;
    bool awakened_ = false;
    bool live_ = false; // between onEnable and onDisable
    bool destroyQueued_ = false;
};

} // namespace zk
