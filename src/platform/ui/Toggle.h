#pragma once
// An on/off control: a click flips isOn. `graphic` (the check mark) is enabled while on.
// onValueChanged fires on each change; a binding with argType "value" gets isOn as a bool.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace zk {

class Toggle final : public Selectable {
    ZK_TYPE(Toggle)
    Ref<Graphic> graphic;
    UiEvent onValueChanged;

    static void describe(TypeBuilder<Toggle>& t);

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);

    void onEnable() override;

protected:
    void onPointerClick() override { setIsOn(!isOn_); }

private:
    bool isOn_ = true;
};

} // namespace zk
