#pragma once
// The story screen: fifteen story levels in three groups of five (Story 1 to 3), each opening
// a briefing panel whose start loads the level's own scene, "level1" to "level16". The first
// button of each group is always open; the story keys (StoryProgress) open the others, and hide
// the padlock of the buttons they open (a child named "Lock", where a button has one). A
// won level's button shows it with its best kills (LevelBadge, LevelResults' family "story"). The
// sixteenth level has no button: its 3D object "level16" is shown once the three groups are won
// and is reached by touch.
//
// Two ways in. The buttons' bound operations (button1 ...) open the briefing with its second
// panel; a touch through the main camera on a 3D object named "level1" to "level16" opens that
// briefing alone, whatever its lock. Closing a briefing does not forget that it was opened. The
// bound start loads the level of the briefing on show (with none on show, the highest opened);
// a touch on `start` loads the lowest level opened since the screen came up.
//
// On Android the back key shows the exit confirmation (created at start). The back moves go
// where the designer aims them (`backScene`, `backTouchScene`); left empty they move by build
// index as the screen always did: Back_btn to the scene before this one, a touch on `back` to
// the scene at index 1.
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class LevelSelection : public Behaviour {
    ZK_TYPE(LevelSelection)
    // This frame's touch ray met a collider.
    bool check = false;
    // The fifteen story buttons in order, each with a Button (disabled while locked).
    std::vector<Ref<GameObject>> levels;
    // Each level's briefing panel.
    Ref<GameObject> m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16;
    // The briefing's buttons, inactive in the scene; the designers' "close" and "start" (the
    // second is named apart from the engine's start()).
    Ref<GameObject> close;
    Ref<GameObject> startButton;
    // The grid of story buttons.
    Ref<GameObject> lvl;
    // Each level's second panel, shown only through its button's operation.
    Ref<GameObject> ms1, ms2, ms3, ms4, ms5, ms6, ms7, ms8, ms9, ms10, ms11, ms12, ms13, ms14, ms15;
    Ref<GameObject> back;
    // Shown before a story scene loads.
    Ref<GameObject> loading;
    // The sixteenth level's 3D object, shown once the three groups are won; may be missing.
    Ref<GameObject> level16;
    // Where Back_btn goes; empty: the scene before this one in build order.
    std::string backScene;
    // Where a touch on `back` goes; empty: the scene at build index 1.
    std::string backTouchScene;

    // Level K's briefing was opened since the screen was created.
    static inline bool l1 = false, l2 = false, l3 = false, l4 = false, l5 = false, l6 = false, l7 = false, l8 = false,
                       l9 = false, l10 = false, l11 = false, l12 = false, l13 = false, l14 = false, l15 = false,
                       l16 = false;

    static constexpr int kStoryLevels = 16;

    static void describe(TypeBuilder<LevelSelection>& t);
    static bool flag(int level);

    void awake() override;
    void start() override;
    void update() override;

    // button1 to button15: story level K's briefing, with its second panel.
    template <int K> void button() { openByButton(K); }
    void start_func();
    void close_func();
    void Back_btn();

    // The story key read at creation: group 0 to 2, number 1 to 5.
    int storyKey(int group, int number) const;
    // m1 ... m16 and ms1 ... ms15 by level number.
    Ref<GameObject>& briefing(int level);
    Ref<GameObject>& secondPanel(int level);

private:
    void openByButton(int level);
    void openByTouch(int level);
    void closeBriefing(bool secondPanels);
    void load(int level);

    RaycastHit hit;
    // The level whose briefing is on show, 0 for none.
    int shown_ = 0;
    // "LevelOpenSuv_lvl1" ... by group and number.
    std::array<std::array<int, 5>, 3> keys_{};
};

} // namespace zk
