/*
 * Exposes a scene sprite's fields to the type system and keeps the component listed in the world's
 * UiSystem exactly between onEnable and onDisable, doing nothing where the world has no such
 * system.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace zk {

ZK_DEFINE_TYPE(SpriteRenderer, "SpriteRenderer")

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("color", &SpriteRenderer::color);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::onEnable() {
    if (auto* ui = world().system<UiSystem>()) ui->add(*this);
}

void SpriteRenderer::onDisable() {
    if (auto* ui = world().system<UiSystem>()) ui->remove(*this);
}

} // namespace zk
