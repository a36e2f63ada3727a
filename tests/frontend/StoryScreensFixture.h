#pragma once
// The story screen and the numbered screen, built in code behind the game's build order: 0
// "MainMenu", 1 "Garage", 2 "LevelSelect", 3 to 18 "level1" to "level16", 19 to 22 the other
// timed scenes, 23 "Gameplay", 24 "StorySelect", 25 "NumberedSelect". Every scene but the two
// screens and the main menu is empty, so a screen's scene change can be seen by name.
//
// The story screen: the camera at the origin looking along +z; the grid "Grid" of story buttons
// "Grid/Story1" ... "Grid/Story15" (Buttons, only entries 0, 5 and 10 enabled, as the shipped
// screen has them, the others with a padlock "Lock"); briefings "M1" ... "M16" and second panels
// "MS1" ... "MS15", inactive; the 3D objects "Close" and "Start" (inactive), "Back", "level3",
// "level5", "level8", "level16" (inactive) and the misnamed "level17", "level05", "Level3", each
// with a trigger collider 10 units ahead.
//
// The numbered screen: the row "Row" of 15 level buttons "Row/Level1" ... (a disabled Button, an
// Image, the lock icon "Lock" as child 0), the loading panel "Loading" with its bar, the 3D
// "Back" and "Backdrop", and level records paying 100 times their number.
#include "frontend/FrontEndFixture.h"
#include "platform/audio/AudioSystem.h"

#include <string>

namespace zk {

class LevelSelection;
class LevelSelection1;

namespace test {

class StoryScreensFixture : public FrontEndFixture {
protected:
    static constexpr int kStoryIndex = 24;
    static constexpr int kNumberedIndex = 25;

    void SetUp() override;
    void TearDown() override;

    // Loads the screen with the designer's back targets (empty: none set) and runs its first frame.
    LevelSelection& openStory(const std::string& backScene = "", const std::string& backTouchScene = "");
    LevelSelection1& openNumbered(const std::string& backScene = "", const std::string& backKeyScene = "");

    // The pointer down on the 3D object as the main camera sees it, a frame, and up again.
    void touch(const std::string& path);
    void backKey();
    bool buttonEnabled(const std::string& path) const;
    bool active(const std::string& path) const { return object(path).activeSelf(); }
    int clicks();

    AudioSystem audio{AudioSystem::Backend::Recording};
};

} // namespace test
} // namespace zk
