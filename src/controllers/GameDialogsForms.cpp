// GameDialogs: the player's three forms, switched directly by their buttons or in a cycle.
#include "controllers/GameDialogs.h"

#include "mission/JoystickEvent.h"
#include "mission/MissionScene.h"
#include "opponents/spawners/AnimalSpawner.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PoliceSpawner.h"
#include "platform/core/World.h"

#include <array>

namespace zk {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
// The wolf stands taller: a form that takes its place is put this much lower.
constexpr float kWolfDrop = 5;

enum Form { Boy, WolfBoy, Wolf, kForms };

struct FormParts {
    Ref<GameObject> GameDialogs::*body;
    Ref<GameObject> GameDialogs::*panel;
    Sprite GameDialogs::*portrait;
    // The button greyed while this form is the one reached by its direct switch.
    Ref<GameObject> GameDialogs::*button;
};

const std::array<FormParts, kForms> kParts{{
    {&GameDialogs::simpleBoy, &GameDialogs::simpleBoyControlls, &GameDialogs::simpleImage, &GameDialogs::btn_Simple},
    {&GameDialogs::wolfBoy, &GameDialogs::wolfBoyControlls, &GameDialogs::wBoyImage, &GameDialogs::btn_Shoot},
    {&GameDialogs::wolf, &GameDialogs::wolfControlls, &GameDialogs::wolfImage, &GameDialogs::btn_Wolf},
}};

// A direct switch takes the place of the first source when it is active, else of the other.
struct DirectSwitch {
    Form firstSource, otherSource;
};
constexpr std::array<DirectSwitch, kForms> kDirect{{{Wolf, WolfBoy}, {Wolf, Boy}, {WolfBoy, Boy}}};

// The cycle on transfarmCount. A step towards the wolf switches the third form and its panel
// off as well.
struct CycleStep {
    int state;
    bool isWolf;
    int next;
    Form to, from;
    bool thirdOff;
};
constexpr std::array<CycleStep, 5> kCycle{{
    {1, true, 2, WolfBoy, Boy, true},
    {1, false, 2, WolfBoy, Boy, false},
    {2, true, 3, Wolf, WolfBoy, true},
    {2, false, 1, Boy, WolfBoy, false},
    {3, true, 1, Boy, Wolf, true},
}};

void takePlace(GameObject& form, const GameObject& of, bool leavingTheWolf) {
    const Transform& there = of.transform();
    const Vec3 drop(0, leavingTheWolf ? kWolfDrop : 0, 0);
    form.transform().setPositionAndRotation(there.position() - drop, there.rotation());
}

} // namespace

void GameDialogs::becomeFighter(GameObject& form, const Sprite& portrait) {
    fighter = &form;
    if (auto* joystick = getComponent<JoystickEvent>()) joystick->person = &form;
    GameObject* camera = world().findWithTag("MainCamera");
    if (!camera) throw MissingReference("no object tagged \"MainCamera\"");
    sendSetTar(*camera, form);
    MissionScene::setImageSprite(*face, portrait);
}

void GameDialogs::TransfarmSimple() { switchTo(Boy); }
void GameDialogs::TransfarmWBoy() { switchTo(WolfBoy); }
void GameDialogs::TransfarmWolf() { switchTo(Wolf); }

void GameDialogs::switchTo(int target) {
    const FormParts& parts = kParts[static_cast<std::size_t>(target)];
    GameObject& to = *(this->*parts.body);
    if (to.activeSelf()) return;
    const DirectSwitch& d = kDirect[static_cast<std::size_t>(target)];
    const Form from = (this->*kParts[d.firstSource].body)->activeSelf() ? d.firstSource : d.otherSource;
    takePlace(to, *(this->*kParts[from].body), from == Wolf);
    for (int i = 0; i < kForms; ++i)
        MissionScene::setImageColor(*(this->*kParts[static_cast<std::size_t>(i)].button), i == target ? kGrey : kWhite);
    becomeFighter(to, this->*parts.portrait);
    if (auto* enemies = gameManager->getComponent<EnemySpawner>()) enemies->Player = &to;
    if (auto* police = gameManager->getComponent<PoliceSpawner>()) police->Player = &to;
    if (auto* animals = gameManager->getComponent<AnimalSpawner>()) animals->Player = &to;
    for (int i = 0; i < kForms; ++i) (this->*kParts[static_cast<std::size_t>(i)].panel)->setActive(i == target);
    for (int i = 0; i < kForms; ++i) (this->*kParts[static_cast<std::size_t>(i)].body)->setActive(i == target);
}

void GameDialogs::Transfarm(bool isWolf) {
    for (const CycleStep& step : kCycle) {
        if (step.state != transfarmCount || step.isWolf != isWolf) continue;
        const FormParts& to = kParts[step.to];
        const FormParts& from = kParts[step.from];
        GameObject& form = *(this->*to.body);
        GameObject& old = *(this->*from.body);
        becomeFighter(form, this->*to.portrait);
        takePlace(form, old, step.from == Wolf);
        form.setActive(true);
        old.setActive(false);
        (this->*to.panel)->setActive(true);
        (this->*from.panel)->setActive(false);
        if (step.thirdOff) {
            const FormParts& third = kParts[static_cast<std::size_t>(kForms - step.to - step.from)];
            (this->*third.body)->setActive(false);
            (this->*third.panel)->setActive(false);
        }
        transfarmCount = step.next;
        return;
    }
    // State 3 with false, or a count outside the cycle: nothing happens.
}

} // namespace zk
