#pragma once
// The mission intro: waits the level's start delay (its skip button showing), then grows the
// briefing panel, whose typewriter types the mission text, or slides the opening story dialog
// in. On level 2 the opening cutscene's objects come up at once. Both skip buttons end in the
// briefing panel; the briefing's play button belongs to the mission controller.
//
// `isSkipped` is shared so that the delayed step gives way to a skip pressed during the delay;
// it is cleared when the intro is first enabled.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class LevelStart : public Behaviour {
    ZK_TYPE(LevelStart)

    // The briefing panel (rests at scale 0); its children hold the typewriter.
    Ref<GameObject> Md;
    // The opening story dialog: at local x 0 it shows, at -810 it is away.
    Ref<GameObject> Dailog;
    Ref<GameObject> btn_skip;
    std::vector<Ref<GameObject>> level2Video;
    float levelStartTime = 0;

    static inline bool isSkipped = false;

    static void describe(TypeBuilder<LevelStart>& t);

    void awake() override;
    void start() override;

    // Buttons: skip the start delay; skip the opening story dialog.
    void skip();
    void skip2();

    Sequence levelStart();
    Sequence PlayVideo();
    // Run by name when the briefing panel has grown.
    Sequence enableMission();
};

} // namespace zk
