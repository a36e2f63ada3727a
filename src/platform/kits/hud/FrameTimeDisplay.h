#pragma once
// Shows the frame time and rate in the Text on its object, as "{0:0.0} ms ({1:0.} fps)",
// smoothed over recent frames so the figure can be read (FrameTimeText, which the desktop's F3
// read-out draws too).
#include "platform/core/Behaviour.h"
#include "platform/core/FrameTimeText.h"

namespace zk {

template <class T> class TypeBuilder;

class FrameTimeDisplay final : public Behaviour {
    ZK_TYPE(FrameTimeDisplay)
    float smoothing = FrameTimeText::kSmoothing; // weight of the newest frame

    static void describe(TypeBuilder<FrameTimeDisplay>& t);
    void update() override;
    static std::string format(float seconds);

private:
    float average_ = 0;
};

} // namespace zk
