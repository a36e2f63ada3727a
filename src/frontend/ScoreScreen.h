#pragma once
// The country score board, on its panel: when the panel is first shown it ranks the six
// countries by the score meter's points, fewest at the bottom (rank position 1) and most at the
// top (6), equal points keeping the order Pakistan, China, Rusia, UK, Srilanka, India. Each
// row's label and bar show the points, and the row slides to its rank's height at 35 units a
// second. Four seconds after the board came up it freezes the game, whether or not the rows
// have arrived. Each row is placed once; a later ranking only refreshes the labels and bars.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <array>

namespace zk {

template <class T> class TypeBuilder;

class ScoreScreen : public Behaviour {
    ZK_TYPE(ScoreScreen)
    // Each country's label, with a Text.
    Ref<RectTransform> Pakistan, China, Rusia, UK, Srilanka, India;
    // Each country's row.
    Ref<GameObject> PakSlide, ChinaSlide, RusiaSlide, UKSlide, SrilankaSlide, IndiaSlide;
    // Each country's bar, with a Slider.
    Ref<RectTransform> PakSlider, ChinaSlider, RusiaSlider, UKSlider, SrilankaSlider, IndiaSlider;

    // The rows' local y by rank position 1 (fewest points) to 6 (most).
    static constexpr std::array<float, 6> kRankY{-152, -119, -86, -52, -19, 15};
    static constexpr float kSlideSpeed = 35;
    static constexpr float kFreezeAfter = 4;

    static void describe(TypeBuilder<ScoreScreen>& t);

    void start() override;

    Sequence positionSlides();
    void sortData();

    // The rank position to give next: 1 to 6, 7 once every row is placed.
    int nextPosition() const { return counter; }

private:
    int counter = 1;
};

} // namespace zk
