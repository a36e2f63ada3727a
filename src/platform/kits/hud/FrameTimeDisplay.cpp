#include "platform/kits/hud/FrameTimeDisplay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace zk {

ZK_DEFINE_TYPE(FrameTimeDisplay, "FrameTimeDisplay")

void FrameTimeDisplay::describe(TypeBuilder<FrameTimeDisplay>& t) { t.field("smoothing", &FrameTimeDisplay::smoothing); }

std::string FrameTimeDisplay::format(float seconds) {
    const float fps = seconds > 0 ? 1.0f / seconds : 0.0f;
    return fmt::format("{:.1f} ms ({:.0f} fps)", seconds * 1000.0f, fps);
}

void FrameTimeDisplay::update() {
    const float dt = Time::unscaledDeltaTime();
    average_ = average_ <= 0 ? dt : average_ + (dt - average_) * smoothing;
    if (Text* text = getComponent<Text>()) text->text = format(average_);
}

} // namespace zk
