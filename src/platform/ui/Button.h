#pragma once
// A control that calls onClick when clicked: the designers' bindings (scene files) and the
// listeners code adds with onClick.add(...).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace zk {

class Button final : public Selectable {
    ZK_TYPE(Button)
    UiEvent onClick;

    static void describe(TypeBuilder<Button>& t);

protected:
    void onPointerClick() override;
};

} // namespace zk
