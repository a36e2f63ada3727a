#pragma once
// The level select: one button per level ("Level1" ... "Level20", each with its lock icon as
// child 0 and its wrong-robot marker as child 1), unlocked up to the saved "LevelOpen". Opening
// a level the selected robot may play makes its record the current level and shows the loading
// panel, whose loadingbar loads the mission scene. It leads on to the numbered screen, the second
// level select, where robot 6 may play too.
#include "mission/LevelManager.h"
#include "platform/core/Behaviour.h"

#include <string>
#include <vector>

namespace zk {

template <class T> class TypeBuilder;

class SelectionScene : public Behaviour {
    ZK_TYPE(SelectionScene)
    // The loading panel, inactive in the scene.
    Ref<GameObject> Loading;
    // Element N - 1 is the record of level N.
    std::vector<LevelManager> levels;
    std::string numberedScene = "NumberedSelect";

    // The screen holds the buttons of levels 1 to 20.
    static constexpr int kLevelButtons = 20;
    // The levels this screen opens; the buttons past it lead nowhere yet.
    static constexpr int kPlayableLevels = 15;
    // This screen's rule of who plays what: robot 1 levels 1 and 2, robots 1 to 5 levels 3 to 15.
    static bool allows(int robot, int level);

    static void describe(TypeBuilder<SelectionScene>& t);

    void awake() override;
    void start() override;

    void OpenLevel(int num);
    void homeButtonPressed();
    void backBtnPressed();
    void backlevel();
    void ExitGame();
    void openNumberedScreen();

    int unlocked() const { return unlockedLevels; }

private:
    int unlockedLevels = 0;
};

} // namespace zk
