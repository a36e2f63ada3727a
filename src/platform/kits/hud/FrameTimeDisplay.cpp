/*
 * Every update blends the newest frame time into a running average and writes the formatted result
 * to the Text.
 */
#include "platform/kits/hud/FrameTimeDisplay.h"

#include "platform/core/FrameTimeText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace zk {

ZK_DEFINE_TYPE(FrameTimeDisplay, "FrameTimeDisplay")

void FrameTimeDisplay::describe(TypeBuilder<FrameTimeDisplay>& t) { t.field("smoothing", &FrameTimeDisplay::smoothing); }

std::string FrameTimeDisplay::format(float seconds) { return FrameTimeText::format(seconds); }

void FrameTimeDisplay::update() {
    // Unscaled time keeps the reading true while the game is slowed or frozen; the average
    // advances even without a Text.
    average_ = FrameTimeText::smooth(average_, Time::unscaledDeltaTime(), smoothing);
    if (Text* text = getComponent<Text>()) text->text = format(average_);
}

} // namespace zk
