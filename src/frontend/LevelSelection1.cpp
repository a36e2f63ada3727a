/*
 * Unlocks a row of level buttons up to a saved number and records the level the player picks.
 * awake settles the saved number, update applies it to the buttons every frame, and button()
 * checks a choice, hands its record to LevelManager and shows the loading object. button() asks
 * for no scene change itself; only the two back moves do.
 */
#include "frontend/LevelSelection1.h"

#include "frontend/FrontEndScenes.h"
#include "frontend/excavatorselectionscript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/kits/android/AndroidBridge.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <fmt/format.h>

namespace zk {

ZK_DEFINE_TYPE(LevelSelection1, "LevelSelection1")

void LevelSelection1::describe(TypeBuilder<LevelSelection1>& t) {
    t.field("check", &LevelSelection1::check);
    t.field("backBtn", &LevelSelection1::backBtn);
    t.field("left", &LevelSelection1::left);
    t.field("rite", &LevelSelection1::rite);
    t.field("loading", &LevelSelection1::loading, Required);
    t.field("levels", &LevelSelection1::levels, Required);
    t.field("levelOpen", &LevelSelection1::levelOpen);
    t.field("bsound", &LevelSelection1::bsound);
    t.field("levelRecords", &LevelSelection1::levelRecords, Required);
    t.field("backScene", &LevelSelection1::backScene);
    t.field("backKeyScene", &LevelSelection1::backKeyScene);
    t.op("button", &LevelSelection1::button);
    t.op("backbuttton", &LevelSelection1::backbuttton);
}

void LevelSelection1::awake() {
    Log::info("{}", Prefs::getInt("LevelOpen"));
    // The saved number is corrected in the store as well as here: 0 becomes 1, so the first level
    // is open, and 16 becomes 15. Other values pass unchanged.
    if (Prefs::getInt("LevelOpen") == 0) Prefs::setInt("LevelOpen", 1);
    if (Prefs::getInt("LevelOpen") == 16) Prefs::setInt("LevelOpen", 15);
    levelOpen = Prefs::getInt("LevelOpen");
    Log::info("levelOPn..... = {}", levelOpen);
}

void LevelSelection1::start() {
    if (Input::platform() == Platform::Android) AndroidBridge::createExitDialog();
}

void LevelSelection1::update() {
    if (Input::getKeyUp(Key::Escape) && Input::platform() == Platform::Android) {
        // The key goes two scenes back by default, while backbuttton goes one.
        if (backKeyScene.empty()) FrontEndScenes::loadRelative(*this, -2);
        else FrontEndScenes::load(*this, backKeyScene);
    }
    // Applied every frame, so raising levelOpen takes effect at the next update. Lowering it does
    // not lock a button again.
    unlock();

    const Camera* cam = Camera::main();
    check = cam && Physics::raycastFromScreen(*cam, Input::mousePosition(), hit, Physics::Infinity,
                                              Physics::DefaultRaycastLayers, true);
    // Any collider under the pointer makes the click sound, not just a level button, and the
    // object must then have an AudioSource.
    if (check && Input::getMouseButtonDown(0)) {
        AudioSource* source = getComponent<AudioSource>();
        if (!source)
            throw MissingReference(fmt::format("'{}' has no AudioSource for its click", gameObject().name()).c_str());
        source->playOneShot(bsound);
    }
}

void LevelSelection1::unlock() {
    // Past the last button there is nothing to unlock, however high the saved value.
    const std::size_t open = levelOpen > 0 ? static_cast<std::size_t>(levelOpen) : 0;
    // The smaller of the two. A levelOpen of 3 with 15 buttons opens indices 0 to 2, and 20 opens
    // all 15. A negative one was made 0 above, since the cast would turn it into a huge count.
    const std::size_t last = open < levels.size() ? open : levels.size();
    for (std::size_t i = 0; i < last; ++i) {
        GameObject& entry = *levels[i];
        Button* b = entry.getComponent<Button>();
        if (!b) throw MissingReference(fmt::format("the level button '{}' has no Button", entry.name()).c_str());
        b->setEnabled(true);
        // The lock icon is found by position, so it must stay the button's first child; anything
        // placed before it would be hidden in its stead.
        Transform* icon = entry.transform().child(0);
        if (!icon) throw MissingReference(fmt::format("the level button '{}' has no lock icon", entry.name()).c_str());
        lockicon = &icon->gameObject();
        lockicon->setActive(false);
    }
}

void LevelSelection1::button(int num) {
    // Tested before the range check, so levels 1 and 2 are refused for any robot but 1 even if
    // they have no record.
    if ((num == 1 || num == 2) && excavatorselectionscript::robot != 1) {
        Log::info("You can not play this level with this player!");
        return;
    }
    // Numbers count from 1, so num may equal the size of the list; 0 and below are refused before
    // the cast.
    if (num < 1 || static_cast<std::size_t>(num) > levelRecords.size()) {
        Log::warn("LevelSelection1: there is no level {} to play", num);
        return;
    }
    levelNum = num;
    // The position in the list decides the number, whatever the record held.
    LevelManager& record = levelRecords[static_cast<std::size_t>(num - 1)];
    record.levelNumber = num;
    LevelManager::choose(record, num);
    loading->setActive(true);
    if (levels.empty() || !levels[0]) throw MissingReference("LevelSelection1.levels has no first entry");
    if (Image* face = levels[0]->getComponent<Image>()) face->setEnabled(false);
}

// Moves to the scene just before this one unless backScene names another.
void LevelSelection1::backbuttton() {
    if (backScene.empty()) FrontEndScenes::loadRelative(*this, -1);
    else FrontEndScenes::load(*this, backScene);
}

} // namespace zk
