#include "platform/kits/OverlayUi.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zk {

GameObject& OverlayUi::canvas(World& world, std::string name, int sortingOrder) {
    GameObject& root = world.createObject(std::move(name));
    auto* c = root.addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    // As the game's own screens scale: the reference fits inside any screen, so the kits'
    // overlays and what the screens keep clear of them stay in step on every shape.
    c->screenMatchMode = "Expand";
    return root;
}

GameObject& OverlayUi::panel(GameObject& parent, std::string name, const Box& box, Color color, float rounded) {
    GameObject& o = parent.world().createObject(std::move(name), &parent.transform());
    auto* rt = o.addComponent<RectTransform>();
    rt->anchorMin = box.anchorMin;
    rt->anchorMax = box.anchorMax;
    rt->pivot = box.pivot;
    rt->sizeDelta = box.size;
    rt->setAnchoredPosition(box.position);
    auto* image = o.addComponent<Image>();
    image->color = color;
    image->rounded = rounded;
    return o;
}

Text& OverlayUi::label(GameObject& parent, std::string name, std::string text, int fontSize, Color color) {
    GameObject& o = parent.world().createObject(std::move(name), &parent.transform());
    auto* rt = o.addComponent<RectTransform>();
    const Box f = fill();
    rt->anchorMin = f.anchorMin;
    rt->anchorMax = f.anchorMax;
    // With the anchors stretched, sizeDelta is added to the parent's size: a parent of 200 by 60
    // leaves 176 by 44 for the text.
    rt->sizeDelta = {-24, -16}; // a margin inside the parent
    auto* t = o.addComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->bestFit = true;
    t->color = color;
    t->raycastTarget = false; // the parent panel takes the pointer
    t->setAlignment(TextAnchor::MiddleCenter);
    return *t;
}

Button& OverlayUi::button(GameObject& parent, std::string name, const Box& box, Color color, std::string caption,
                          std::function<void()> onClick) {
    // The panel's image takes the pointer and the caption ignores it, so a click on the words
    // still lands on the object that has the Button.
    GameObject& o = panel(parent, std::move(name), box, color, 8);
    label(o, "Caption", std::move(caption), 28, {1, 1, 1, 1});
    auto* b = o.addComponent<Button>();
    // The callback is kept by the button, so anything it captures by reference must live as long
    // as the button can be clicked.
    b->onClick.add(std::move(onClick));
    return *b;
}

} // namespace zk
