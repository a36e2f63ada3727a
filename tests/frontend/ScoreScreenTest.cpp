/*
 * Builds a scoreboard scene by hand, lets it run for a number of frames and checks what the board
 * does with the points held in ScoreMeter. Those points are static, so they must be set before the
 * board opens: its first ranking reads them as it starts. The tests then follow the rows as they
 * slide to their ranks, the log written by the ranking, the freeze of game time, and a second
 * ranking that must not move anything.
 */
#include "frontend/ScoreScreen.h"
#include "frontend/FrontEndFixture.h"
#include "mission/ScoreMeter.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <map>

namespace zk::test {
namespace {

// With equal points the rows rank in this same order, the first name lowest, which the expected
// positions and log lines below rely on.
constexpr const char* kCountries[] = {"Pakistan", "China", "Rusia", "UK", "Srilanka", "India"};

// The board: a row a country ("Pakistan" ... at local y `startY`, x 40), each with its label
// "Score" (a Text) and bar "Bar" (a Slider up to 50).
class ScoreBoardTest : public FrontEndFixture {
protected:
    // Takes the map by value because operator[] inserts 0 for a country that is not named. Each
    // call therefore overwrites all six statics, and no points carry over from an earlier case or
    // test.
    void setPoints(std::map<std::string, int> points) {
        ScoreMeter::Pakistan = points["Pakistan"];
        ScoreMeter::China = points["China"];
        ScoreMeter::Rusia = points["Rusia"];
        ScoreMeter::UK = points["UK"];
        ScoreMeter::Srilanka = points["Srilanka"];
        ScoreMeter::India = points["India"];
    }

    // Opens a new board with every row at startY. The default of -68 lies about midway between the
    // lowest slot, -152, and the highest, 15.
    ScoreScreen& openBoard(float startY = -68) {
        ScoreScreen* board = nullptr;
        // The builder hands the component out through the captured local, so it must have run
        // before the function returns.
        open("Board", [&](World& w) {
            GameObject& panel = w.createObject("Board");
            panel.addComponent<RectTransform>();
            auto* s = panel.addComponent<ScoreScreen>();
            // All six labels are named "Score" and all six bars "Bar", so they are kept by country
            // here; the rows have names of their own and can be looked up.
            std::map<std::string, std::pair<Ref<RectTransform>, Ref<RectTransform>>> parts;
            for (const char* country : kCountries) {
                GameObject& row = w.createObject(country, &panel.transform());
                row.addComponent<RectTransform>();
                row.transform().setLocalPosition({40, startY, 0});
                GameObject& label = w.createObject("Score", &row.transform());
                auto* labelRect = label.addComponent<RectTransform>();
                label.addComponent<Text>();
                GameObject& bar = w.createObject("Bar", &row.transform());
                auto* barRect = bar.addComponent<RectTransform>();
                bar.addComponent<Slider>()->maxValue = 50;
                parts[country] = {labelRect, barRect};
            }
            const auto row = [&](const char* c) { return Ref<GameObject>(w.find(c)); };
            s->Pakistan = parts["Pakistan"].first, s->PakSlider = parts["Pakistan"].second,
            s->PakSlide = row("Pakistan");
            s->China = parts["China"].first, s->ChinaSlider = parts["China"].second, s->ChinaSlide = row("China");
            s->Rusia = parts["Rusia"].first, s->RusiaSlider = parts["Rusia"].second, s->RusiaSlide = row("Rusia");
            s->UK = parts["UK"].first, s->UKSlider = parts["UK"].second, s->UKSlide = row("UK");
            s->Srilanka = parts["Srilanka"].first, s->SrilankaSlider = parts["Srilanka"].second;
            s->SrilankaSlide = row("Srilanka");
            s->India = parts["India"].first, s->IndiaSlider = parts["India"].second, s->IndiaSlide = row("India");
            board = s;
        });
        // The first ranking has to be done by the end of this frame, since callers read its
        // results straight away.
        frame();
        return *board;
    }

    float rowY(const std::string& country) const { return object("Board/" + country).transform().localPosition().y; }
};

TEST_F(ScoreBoardTest, RowsSlideToTheirRankFewestPointsAtTheBottomTiesInListOrder) {
    struct Case {
        std::map<std::string, int> points;
        std::map<std::string, float> y;
    };
    // In the second case the four countries without points fill the lowest slots in list order,
    // then China with 2 takes -19 and Pakistan with 5 takes 15. In the third, Rusia and UK both
    // have 9, and Rusia comes first in the list, so it stays one slot below.
    const Case cases[] = {
        {{}, {{"Pakistan", -152}, {"China", -119}, {"Rusia", -86}, {"UK", -52}, {"Srilanka", -19}, {"India", 15}}},
        {{{"Pakistan", 5}, {"China", 2}},
         {{"Rusia", -152}, {"UK", -119}, {"Srilanka", -86}, {"India", -52}, {"China", -19}, {"Pakistan", 15}}},
        {{{"India", 1}, {"UK", 9}, {"Rusia", 9}, {"China", 3}},
         {{"Pakistan", -152}, {"Srilanka", -119}, {"India", -86}, {"China", -52}, {"Rusia", -19}, {"UK", 15}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.points));
        setPoints(c.points);
        ScoreScreen& board = openBoard();
        // Six rows have been given their places, which leaves the counter at 7.
        EXPECT_EQ(board.nextPosition(), 7);
        // 84 units at 35 a second is the longest slide from the middle.
        seconds(3);
        for (const auto& [country, y] : c.y) EXPECT_NEAR(rowY(country), y, 1e-3f) << country;
        for (const char* country : kCountries) {
            // The slide changes y only; x must stay as the scene set it.
            EXPECT_EQ(object(std::string("Board/") + country).transform().localPosition().x, 40) << country;
            // The case's map is const and may lack the country, which then counts as 0.
            const int points = c.points.count(country) ? c.points.at(country) : 0;
            EXPECT_EQ(object(std::string("Board/") + country + "/Score").getComponent<Text>()->text,
                      std::to_string(points));
            EXPECT_EQ(object(std::string("Board/") + country + "/Bar").getComponent<Slider>()->value(), points);
        }
    }
}

TEST_F(ScoreBoardTest, TheLogListsTheSixCountriesLowestFirst) {
    setPoints({{"Pakistan", 5}, {"China", 2}});
    openBoard();
    std::vector<std::string> lines;
    // Other levels are left out, so a warning from elsewhere does not upset the comparison.
    for (const LogLine& l : log->lines())
        if (l.level == LogLevel::Info) lines.push_back(l.text);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Rusia: 0", "UK: 0", "Srilanka: 0", "India: 0", "China: 2", "Pakistan: 5"}));
}

// The freeze does not wait for rows still on their way.
TEST_F(ScoreBoardTest, TheGameFreezesFourSecondsAfterTheBoardOpens) {
    setPoints({});
    // At 35 units a second a row covers about 140 units in four seconds, far less than the
    // distance from here.
    openBoard(-1000);
    seconds(3.9);
    EXPECT_EQ(Time::timeScale(), 1);
    // Frames, not seconds: game time stops with the freeze.
    frames(10);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_GT(std::abs(rowY("India") - 15), 1) << "India had 1015 units to go";
}

// Each row is placed once: a later ranking refreshes the labels and bars only.
TEST_F(ScoreBoardTest, ALaterRankingLeavesTheRowsWhereTheyAre) {
    setPoints({});
    ScoreScreen& board = openBoard();
    seconds(3);
    // Placed afresh, Pakistan would now head for the top slot at 15.
    setPoints({{"Pakistan", 40}});
    board.sortData();
    // Half a second would move a sliding row 17.5 units, far beyond the tolerance below.
    seconds(0.5);
    EXPECT_NEAR(rowY("Pakistan"), -152, 1e-3f);
    EXPECT_EQ(object("Board/Pakistan/Score").getComponent<Text>()->text, "40");
    EXPECT_EQ(object("Board/Pakistan/Bar").getComponent<Slider>()->value(), 40);
}

} // namespace
} // namespace zk::test
