/*
 * Ranks the countries by points and sends each row to the height of its rank, then stops time. One
 * table ties each country's points to its label, row and bar, so sorting pointers into that table
 * is enough to update everything in rank order. start resets the shared counter and runs
 * positionSlides, which calls sortData once and freezes the game after a wait. sortData can also
 * be called alone; the counter then decides whether rows still move.
 */
#include "frontend/ScoreScreen.h"

#include "mission/ScoreMeter.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace zk {
namespace {

// The points are held by address, so every ranking reads the current score. The other three are
// pointers to members, applied to the board at hand with this->*.
struct Country {
    std::string_view name;
    const int* points;
    Ref<RectTransform> ScoreScreen::*label;
    Ref<GameObject> ScoreScreen::*row;
    Ref<RectTransform> ScoreScreen::*bar;
};

// The order of the ranking's ties.
const std::array<Country, 6> kCountries{{
    {"Pakistan", &ScoreMeter::Pakistan, &ScoreScreen::Pakistan, &ScoreScreen::PakSlide, &ScoreScreen::PakSlider},
    {"China", &ScoreMeter::China, &ScoreScreen::China, &ScoreScreen::ChinaSlide, &ScoreScreen::ChinaSlider},
    {"Rusia", &ScoreMeter::Rusia, &ScoreScreen::Rusia, &ScoreScreen::RusiaSlide, &ScoreScreen::RusiaSlider},
    {"UK", &ScoreMeter::UK, &ScoreScreen::UK, &ScoreScreen::UKSlide, &ScoreScreen::UKSlider},
    {"Srilanka", &ScoreMeter::Srilanka, &ScoreScreen::Srilanka, &ScoreScreen::SrilankaSlide,
     &ScoreScreen::SrilankaSlider},
    {"India", &ScoreMeter::India, &ScoreScreen::India, &ScoreScreen::IndiaSlide, &ScoreScreen::IndiaSlider},
}};

// `what` serves only the error message; C alone decides which component is looked up.
template <class C> C& componentOn(const Ref<RectTransform>& rect, const char* what) {
    C* c = rect->getComponent<C>();
    if (!c)
        throw MissingReference(
            fmt::format("the score board's '{}' has no {}", rect->gameObject().name(), what).c_str());
    return *c;
}

} // namespace

ZK_DEFINE_TYPE(ScoreScreen, "ScoreScreen")

void ScoreScreen::describe(TypeBuilder<ScoreScreen>& t) {
    // The label fields take their names from the table, so renaming a country there also renames
    // the field a scene fills in, and the log line.
    for (const Country& c : kCountries) t.field(std::string(c.name), c.label, Required);
    t.field("PakSlide", &ScoreScreen::PakSlide, Required);
    t.field("ChinaSlide", &ScoreScreen::ChinaSlide, Required);
    t.field("RusiaSlide", &ScoreScreen::RusiaSlide, Required);
    t.field("UKSlide", &ScoreScreen::UKSlide, Required);
    t.field("SrilankaSlide", &ScoreScreen::SrilankaSlide, Required);
    t.field("IndiaSlide", &ScoreScreen::IndiaSlide, Required);
    t.field("PakSlider", &ScoreScreen::PakSlider, Required);
    t.field("ChinaSlider", &ScoreScreen::ChinaSlider, Required);
    t.field("RusiaSlider", &ScoreScreen::RusiaSlider, Required);
    t.field("UKSlider", &ScoreScreen::UKSlider, Required);
    t.field("SrilankaSlider", &ScoreScreen::SrilankaSlider, Required);
    t.field("IndiaSlider", &ScoreScreen::IndiaSlider, Required);
    t.op("positionSlides", &ScoreScreen::positionSlides);
    t.op("sortData", &ScoreScreen::sortData);
}

void ScoreScreen::start() {
    counter = 1;
    startSequence(positionSlides());
}

Sequence ScoreScreen::positionSlides() {
    sortData();
    // In these 4 seconds a row covers at most 140 units at 35 a second. The longest way between
    // two ranks, from -152 to 15, is 167 and would need about 4.8.
    co_await wait(kFreezeAfter);
    Time::setTimeScale(0);
}

void ScoreScreen::sortData() {
    std::vector<const Country*> ranked;
    for (const Country& c : kCountries) ranked.push_back(&c);
    // The stable sort keeps equal countries in table order. With Pakistan 5, China 2, Rusia 2 and
    // the others at 9, China gets -152, Rusia -119 and Pakistan -86.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Country* a, const Country* b) { return *a->points < *b->points; });
    for (const Country* c : ranked) {
        const int points = *c->points;
        Log::info("{}: {}", c->name, points);
        componentOn<Text>(this->*c->label, "Text").text = std::to_string(points);
        componentOn<Slider>(this->*c->bar, "Slider").setValue(static_cast<float>(points));
        // The counter runs from 1 while the array starts at 0. After the sixth row it stands at 7,
        // so this test fails from then on and no later call indexes past the end.
        if (counter >= 1 && counter <= static_cast<int>(kRankY.size())) {
            Tween::moveLocalY(*(this->*c->row), kRankY[static_cast<std::size_t>(counter - 1)], {.speed = kSlideSpeed});
            ++counter;
        }
    }
}

} // namespace zk
