#pragma once
// The robot garage: browse the six robots with their stat bars and prices, and take the one on
// display when the saved cash reaches its price (taking spends nothing). The robot it selects
// outlives the garage's scene: the mission scene reads it to choose the player, its control
// panel, portrait and gun, and the level select to refuse some levels.
#include "platform/core/Behaviour.h"

#include <vector>

namespace zk {

class Image;
class Text;
template <class T> class TypeBuilder;

class excavatorselectionscript : public Behaviour {
    ZK_TYPE(excavatorselectionscript)
    Ref<GameObject> Lock;
    Ref<GameObject> Price;
    Ref<GameObject> green;
    Ref<GameObject> white;
    Ref<GameObject> yellow;
    Ref<GameObject> red;
    Ref<GameObject> gray;
    Ref<GameObject> whiteYellow;
    Ref<GameObject> left;
    Ref<GameObject> right;
    Ref<GameObject> PopUp;
    std::vector<Ref<Image>> infoBars;
    // The texts beside the bars, in the same order; the garage writes each stat's name there.
    std::vector<Ref<Text>> infoLabels;
    // The robot on display may be taken.
    static inline bool sel = false;
    // The low-cash pop-up is showing; browsing waits for it.
    static inline bool isPopUpAppeard = false;
    Ref<Text> prices;
    Ref<Text> Cash;
    // 1 to 6: the robot on display when the garage was left. Every per-robot array of the
    // mission scene is indexed with it minus 1. A player who never opens the garage plays robot 1.
    static inline int robot = 1;

    static void describe(TypeBuilder<excavatorselectionscript>& t);

    void start() override;
    void update() override;

    void btnLeft();
    void btnRight();
    void btnSelect();
    // The back button, and the back key: the main menu, the scene before this one.
    void btnBack();
    Sequence hidePopup();

    int displayed() const { return exnumber; }

private:
    void showStats(int robot);
    int exnumber = 1;
};

} // namespace zk
