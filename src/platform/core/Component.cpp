/*
 * Reaches the World and the name through the owning object, and tells the World when an awakened
 * component is switched on or off.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zk {

Component::~Component() = default;

World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // In these cases only the flag changes, and no enable or disable reaches the World.
    if (!owner_ || owner_->isTemplate() || !awakened_) return;
    if (on)
        owner_->world().enableComponent(*this);
    else
        owner_->world().disableComponent(*this);
}

} // namespace zk
