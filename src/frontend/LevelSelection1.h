#pragma once
// The numbered screen: a second level select for the robot missions, reached from the first.
// Its level buttons are unlocked up to the saved "LevelOpen" (16 read as 15 here), again every
// frame. Choosing a level makes its record the current level, as the level select does, and
// shows the loading panel, whose loadingbar loads the mission scene. Levels 1 and 2 are robot
// 1's; from level 3 on any robot may play, robot 6 too, which the first level select refuses.
// Every touch that meets a collider clicks.
//
// On Android the exit confirmation is created at start, and the back key leaves the screen. The
// back moves go where the designer aims them (`backScene`, `backKeyScene`); left empty they move
// by build index as the screen always did: backbuttton to the scene before this one, the back
// key two before it.
#include "mission/LevelManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/RaycastHit.h"

#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class LevelSelection1 : public Behaviour {
    ZK_TYPE(LevelSelection1)
    // This frame's touch ray met a collider.
    bool check = false;
    // Compared with touches by the designers; nothing comes of them. May be missing.
    Ref<GameObject> backBtn;
    Ref<GameObject> left;
    Ref<GameObject> rite;
    Ref<GameObject> loading;
    // The level buttons in level order: a Button (disabled while locked), an Image, and the lock
    // icon as child 0.
    std::vector<Ref<GameObject>> levels;
    // The unlocked count, "LevelOpen" as corrected at creation.
    int levelOpen = 0;
    SoundClip bsound;
    // Element N - 1 is the record of level N.
    std::vector<LevelManager> levelRecords;
    // Where backbuttton goes; empty: the scene before this one in build order.
    std::string backScene;
    // Where the Android back key goes; empty: two scenes before this one.
    std::string backKeyScene;

    // The level chosen last.
    static inline int levelNum = 0;

    static void describe(TypeBuilder<LevelSelection1>& t);

    void awake() override;
    void start() override;
    void update() override;

    void button(int num);
    void backbuttton();

private:
    void unlock();

    RaycastHit hit;
    // The last lock icon handled.
    Ref<GameObject> lockicon;
};

} // namespace zk
