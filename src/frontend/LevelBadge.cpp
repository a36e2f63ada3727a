/*
 * Builds a small strip with a text inside it as a child of a button, and finds it again by name on
 * later calls. Both show and shown depend on the same layout: a direct child named kName, whose
 * first child carries the Text.
 */
#include "frontend/LevelBadge.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zk {
namespace {

// Looks at direct children only and takes the first match, so no other child of a button may bear
// this name.
GameObject* badgeOf(const GameObject& button) {
    for (Transform* c : button.transform().children())
        if (c->gameObject().name() == LevelBadge::kName) return &c->gameObject();
    return nullptr;
}

} // namespace

// The height counts only when the strip is made; later calls change the text and nothing else.
void LevelBadge::show(GameObject& button, const std::string& text, float height) {
    GameObject* badge = badgeOf(button);
    if (!badge) {
        badge = &button.world().createObject(kName, &button.transform());
        auto* rt = badge->addComponent<RectTransform>();
        // Anchored across the button's full width at its foot, so the -8 below makes the strip 8
        // narrower than the button: 4 on each side, as the pivot is centred.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 0};
        rt->pivot = {0.5f, 0};
        rt->sizeDelta = {-8, height};
        rt->setAnchoredPosition({0, height < 20 ? 2.0f : 4.0f});
        auto* strip = badge->addComponent<Image>();
        strip->color = {0.05f, 0.35f, 0.15f, 0.85f};
        strip->rounded = 8;
        strip->raycastTarget = false;
        GameObject& label = button.world().createObject("Text", &badge->transform());
        auto* lr = label.addComponent<RectTransform>();
        lr->anchorMin = {0, 0};
        lr->anchorMax = {1, 1};
        lr->sizeDelta = {-6, 0};
        auto* t = label.addComponent<Text>();
        t->fontSize = 17;
        t->bestFit = true;
        t->minFontSize = 10;
        t->color = {0.85f, 1, 0.85f, 1};
        t->raycastTarget = false;
        t->setAlignment(TextAnchor::MiddleCenter);
    }
    // The label is found by position, so it must stay the badge's first child.
    if (Transform* label = badge->transform().child(0))
        if (auto* t = label->gameObject().getComponent<Text>()) t->text = text;
}

// Follows the same path as show but creates nothing; a missing badge, label or Text gives an empty
// string.
std::string LevelBadge::shown(const GameObject& button) {
    const GameObject* badge = badgeOf(button);
    const Transform* label = badge ? badge->transform().child(0) : nullptr;
    const Text* t = label ? label->gameObject().getComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

} // namespace zk
