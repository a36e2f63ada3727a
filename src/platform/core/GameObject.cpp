/*
 * Keeps an object's components in one array and their dynamic types in a second, where index i
 * means the same component in both. Additions go through pushComponent and removals through
 * eraseComponent or the destructor, so the two stay in step. Changes of tag, activity and
 * component list are passed on to the World, while templates skip the activity refresh and the
 * waking of components.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

#include <algorithm>

namespace zk {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    // Wired by hand because attach() copies transform_, which is not set until here.
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->transform_ = t.get();
    t->awakened_ = true;
    transform_ = t.get();
    pushComponent(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the object so that their handles die first.
    while (!components_.empty()) {
        // Last added goes first, so the Transform, pushed by the constructor, outlives the
        // components added after it.
        components_.pop_back();
        componentTypes_.pop_back();
    }
}

void GameObject::pushComponent(std::unique_ptr<Component> c) {
    // Must precede the move, which leaves `c` null.
    componentTypes_.push_back(&typeid(*c));
    components_.push_back(std::move(c));
    world_->sceneChanged();
}

void GameObject::eraseComponent(const Component* c) {
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == c) {
            components_.erase(components_.begin() + static_cast<std::ptrdiff_t>(i));
            componentTypes_.erase(componentTypes_.begin() + static_cast<std::ptrdiff_t>(i));
            world_->sceneChanged();
            return;
        }
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    // The World gets only the object, so it is called while tag_ still holds the old value, and
    // again once the new one is in.
    if (inScene_) world_->tagRemove(*this);
    tag_ = std::move(tag);
    if (inScene_) world_->tagAdd(*this);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (template_) return;
    const Transform* p = transform_->parent();
    // A root has no parent to switch it off, so it is refreshed as if under an active one.
    world_->refreshActive(*this, p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::onParentChanged() {
    if (template_) return;
    const Transform* p = transform_->parent();
    world_->refreshActive(*this, p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    c->transform_ = transform_;
    Component& ref = *c;
    pushComponent(std::move(c));
    // On an object not yet awakened, or inactive, the component is only stored here.
    if (!template_ && awakened_ && activeInHierarchy_) world_->wakeComponent(ref);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    auto c = type.create();
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->type().isA(type) || type.isInstance(*c)) return c.get();
    return nullptr;
}

bool GameObject::sendMessage(std::string_view op, const Arg& arg) {
    // As in the usual engines, disabled behaviours still hear messages; inactive objects do not.
    if (!activeInHierarchy_) return false;
    bool any = false;
    // Index loop: an operation may add components.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(components_[i].get()))
            if (b->invoke(op, arg)) any = true;
    return any;
}

bool GameObject::sendMessageUpwards(std::string_view op, const Arg& arg) {
    bool any = false;
    // An inactive object answers false but does not stop the climb, and a parent that handles the
    // message does not either.
    for (Transform* t = transform_; t; t = t->parent())
        if (t->gameObject().sendMessage(op, arg)) any = true;
    return any;
}

std::string GameObject::path() const {
    std::string p = name_;
    // Built from the leaf up: "C", then "B/C", then "A/B/C".
    for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->name() + "/" + p;
    return p;
}

} // namespace zk
