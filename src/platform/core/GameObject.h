#pragma once
// A scene object: name, tag, active flag, a Transform and components, which it owns.
// Objects are created by the World (createObject, instantiate, the scene loader) and die at the
// end of the frame in which World::destroy was called, or when the scene is replaced; their
// handles (Ref<GameObject>, Ref<component>) turn empty at that moment.
// Template objects (prefabs) are GameObjects outside the scene: they never get callbacks and are
// never found by name or tag; instantiate copies them into the scene.
#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zk {

class Behaviour;
class World;


class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    bool isTemplate() const { return template_; }
    // True from World::destroy until the object is gone at the end of the frame.
    bool isDestroyQueued() const { return destroyQueued_; }

    template <class T> T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(const TypeInfo& type);
    template <class T> T* getComponent() const {
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (T* t = componentAt<T>(i)) return t;
        return nullptr;
    }
    Component* getComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (T* t = componentAt<T>(i)) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects are skipped unless asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Starts fetching what getComponent reads, for a loop over thousands of objects that asks a
    // few turns later. Changes nothing.
    void fetchComponentsAhead() const { __builtin_prefetch(componentTypes_.data()); }

    // Runs the operation on every behaviour of this object that has it; false if none had.
    bool sendMessage(std::string_view op, const Arg& arg = {});
    // The same on this object, then on each parent up to the root.
    bool sendMessageUpwards(std::string_view op, const Arg& arg = {});

    std::uint64_t creationOrder() const { return order_; }
    // "Root/Child/Grandchild", for messages.
    std::string path() const;

private:
    friend class World;
    friend class Transform;
    void attach(std::unique_ptr<Component> c);
    void onParentChanged();

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool awakened_ = false;
    bool inScene_ = false;
    bool template_ = false;
    bool destroyQueued_ = false;
    std::uint64_t order_ = 0;
    Transform* transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // The dynamic type of each component, beside it: a final type is found by reading this one
    // array rather than every component (behaviours look components up every frame).
    std::vector<const std::type_info*> componentTypes_;
    void pushComponent(std::unique_ptr<Component> c);
    void eraseComponent(const Component* c);
    // Component i as a T, or nullptr.
    template <class T> T* componentAt(std::size_t i) const {
        if constexpr (std::is_final_v<T>)
            return *componentTypes_[i] == typeid(T) ? static_cast<T*>(components_[i].get()) : nullptr;
        else
            return dynamic_cast<T*>(components_[i].get());
    }
};

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (T* t = componentAt<T>(i)) out.push_back(t);
    for (Transform* c : transform_->children()) c->gameObject().getComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

} // namespace zk
