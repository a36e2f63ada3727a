/*
 * Runs the spawners in steps of 0.1 s and reads the result from the clones under each spawner's
 * parent object: how many came, when, where and with which paths. A test first chooses a level
 * record if the spawner needs one and lays out tagged spawn points, then creates the spawner
 * disabled, fills its fields and enables it, which sets its waves going. The record has to be
 * chosen before the spawner is created, because a level-driven spawner takes its counts from it at
 * that moment. Cases that share one test clear the world between them.
 */
#include "mission/LevelManager.h"
#include "opponents/gunners/Shooter.h"
#include "opponents/spawners/AnimalSpawner.h"
#include "opponents/spawners/EnemySpawner.h"
#include "opponents/spawners/PlayerSpawner.h"
#include "opponents/spawners/PoliceSpawner.h"
#include "opponents/spawners/TankSpawner.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/paths/AgentPathMover.h"
#include "platform/kits/paths/PathContainer.h"
#include "platform/kits/paths/SplinePathMover.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace zk {
namespace {

// Arrival times are seen at this resolution, so the expected times below are whole multiples of
// it.
constexpr double kDt = 0.1;

class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        // A fixed seed makes the random draws, and with them the counts in the random-point test,
        // the same on each run.
        Random::seed(7);
        path = &world.createTemplateObject("Path");
        path->addComponent<PathContainer>()->points = {{0, 0, 0}, {0, 0, 5}};
    }

    // Builds a record with the given counts and makes it the current level. Counts left out are
    // zero, so a test names just those its spawner reads. Call it before creating the spawner.
    static void chooseLevel(int number, int enemies = 0, int initialEnemies = 0, int enemyWait = 0, int tanks = 0,
                            int initialTanks = 0, int tankWait = 0) {
        LevelManager r;
        r.NumOfEnemies = enemies;
        r.NumOfInitialEnemies = initialEnemies;
        r.EnemieSpawnWait = enemyWait;
        r.NumOfTanks = tanks;
        r.NumOfInitialTanks = initialTanks;
        r.TankSpawnWait = tankWait;
        LevelManager::choose(r, number);
    }
    // Spawn points along +X, `spacing` apart.
    void spawnPoints(const char* tag, int n, float spacing = 50) {
        for (int i = 0; i < n; ++i) {
            GameObject& p = world.createObject("Point" + std::to_string(i));
            p.setTag(tag);
            p.transform().setPosition({spacing * static_cast<float>(i), 0, 0});
        }
    }
    // A template; `mover` adds the walker kit the spawner hands a path to.
    Template walker(const std::string& name, const char* tag = "Enemy", bool agentMover = true, bool splineMover = false) {
        GameObject& t = world.createTemplateObject(name);
        t.setTag(tag);
        if (agentMover) t.addComponent<AgentPathMover>();
        if (splineMover) t.addComponent<SplinePathMover>();
        return Template{&t};
    }
    // The spawner on the game manager, disabled as the mission scene has it until play.
    template <class S> S& spawner(bool enabled = false) {
        // addComponent comes before setEnabled, so by the time this returns a level-driven spawner
        // has already read its record; fields set afterwards are in time for the waves but not for
        // that reading.
        GameObject& gm = world.createObject("GameManager");
        S* s = gm.addComponent<S>();
        s->setEnabled(enabled);
        return *s;
    }
    // The objects under `parent` named `name`, in placement order.
    static std::vector<GameObject*> placed(GameObject* parent, const std::string& name) {
        std::vector<GameObject*> out;
        for (Transform* c : parent->transform().children())
            if (c->gameObject().name() == name) out.push_back(&c->gameObject());
        return out;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step(kDt);
    }

    World world;
    GameObject* path = nullptr;
};

// The total goes 10, 7, 4, 1, -2: a wave is sent as long as something is left and is always a full
// three, so twelve walkers come although the record asks for ten.
TEST_F(SpawnerTest, TenEnemiesInWavesOfThreeComeAsFourFullWavesOnceReSpawningIsOn) {
    chooseLevel(3, 10, 3, 2);
    spawnPoints("Enemy spawn position", 3);
    EnemySpawner& s = spawner<EnemySpawner>();
    // The counts were fixed at creation, but the pools may still be filled while the spawner is
    // disabled.
    s.enemies = {walker("Thug")};
    s.Paths = {Template{path}};
    s.startWait = 1;
    EXPECT_EQ(s.totalCount, 7) << "the first wave is taken off at creation";
    EXPECT_EQ(world.findAllWithTag("Enemy").size(), 0u);

    s.setEnabled(true);
    std::vector<int> waves;
    std::vector<double> times;
    std::size_t seen = 0;
    // 200 steps are 20 s. The fourth wave is due at 9.1 s, so a fifth would have ample time to
    // show up.
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        // Called after step 21, at 2.1 s, when the first wave of 1.1 s is already out; the second
        // is then due at 3.1 s.
        if (i == 20) s.reSpawnEnemies(true);
        const std::size_t now = placed(s.parentObject(), "Thug(Clone)").size();
        // Records growth between steps, so walkers placed in the same step count as one wave.
        if (now != seen) {
            waves.push_back(static_cast<int>(now - seen));
            times.push_back(Time::timeAsDouble());
            seen = now;
        }
    }
    EXPECT_EQ(waves, (std::vector<int>{3, 3, 3, 3}));
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[0], 0.1 + 1.0, 1e-6) << "startWait after the first frame it was enabled in";
    EXPECT_NEAR(times[1], 2.1 + 1.0, 1e-6) << "startWait after the call";
    EXPECT_NEAR(times[2] - times[1], 2.0 + 1.0, 1e-6) << "spawnWait from the record, then startWait";
    EXPECT_NEAR(times[3] - times[2], 3.0, 1e-6);
    EXPECT_EQ(s.totalCount, -2);
    EXPECT_EQ(s.spawnWait, 2.0f);
    EXPECT_EQ(placed(s.parentObject(), "Path(Clone)").size(), 12u) << "one path per walker, under the same parent";

    s.reSpawnEnemies(true); // the total is used up
    // Five more seconds, longer than the 3 s between waves, to show that the repeated call brings
    // nothing.
    steps(50);
    EXPECT_EQ(placed(s.parentObject(), "Thug(Clone)").size(), 12u);
}

TEST_F(SpawnerTest, WithoutReSpawningOnlyTheFirstWaveComes) {
    chooseLevel(5, 10, 3, 1);
    spawnPoints("Enemy spawn position", 3);
    EnemySpawner& s = spawner<EnemySpawner>();
    s.enemies = {walker("Thug")};
    s.Paths = {Template{path}};
    s.setEnabled(true);
    // Ten seconds with seven enemies still to come: it is the missing call that holds them back,
    // not the total.
    steps(100);
    EXPECT_EQ(placed(s.parentObject(), "Thug(Clone)").size(), 3u);
}

// The levels sit on both sides of each change: enemies start at 3, aliens take over at 16, tanks
// start at 4. Below the start the spawner still counts down and moves on, but places nothing.
TEST_F(SpawnerTest, PoolsByLevelNumber) {
    struct Case {
        bool tank;
        int level;
        std::optional<const char*> placed; // the clone's name, or nothing placed
    };
    const Case cases[] = {
        {false, 1, std::nullopt}, {false, 2, std::nullopt}, {false, 3, "Thug(Clone)"}, {false, 15, "Thug(Clone)"},
        {false, 16, "Alien(Clone)"}, {true, 3, std::nullopt}, {true, 4, "Tank(Clone)"}, {true, 20, "Tank(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tank ? "tank" : "enemy") << " spawner on level " << c.level);
        // The path template made in SetUp is used again after this, so the test counts on clear()
        // leaving templates in place.
        world.clear();
        // Both kinds get a total and a first wave of two, so either spawner can run on the same
        // record.
        chooseLevel(c.level, 2, 2, 0, 2, 2, 0);
        spawnPoints(c.tank ? "Tank spawn position" : "Enemy spawn position", 3);
        // Generic because the two spawners are different types. The pool is handed in after
        // creation and before enabling, in the order the spawners need.
        auto run = [&](auto& s, std::vector<Template> pool) {
            s.enemies = std::move(pool);
            s.Paths = {Template{path}};
            s.setEnabled(true);
            steps(3);
            EXPECT_EQ(s.eneCount, 0) << "the count runs down either way";
            EXPECT_EQ(s.currentSpawnIndex(), 2) << "and the spawn index moves on";
            const auto& kids = s.parentObject()->transform().children();
            const std::size_t walkers = c.placed ? placed(s.parentObject(), *c.placed).size() : 0;
            EXPECT_EQ(walkers, c.placed ? 2u : 0u);
            // Two walkers and one path for each make four children; a level without a pool must
            // leave no stray path either.
            EXPECT_EQ(kids.size(), c.placed ? 4u : 0u) << "walkers and their paths, nothing else";
        };
        if (c.tank) {
            run(spawner<TankSpawner>(), {walker("Tank")});
        } else {
            EnemySpawner& s = spawner<EnemySpawner>();
            // Set before run() enables the spawner, which from level 16 on draws from this pool
            // instead of `enemies`.
            s.Aliens = {walker("Alien")};
            run(s, {walker("Thug")});
        }
    }
}

// A walker whose point is too near the player is put on the next point, or on the previous one if
// its point is the last. With the player at x = 105 the third point, 100, is 5 away, so that
// walker goes to 50. Enemies count up to and including 10 as near; the police radius is wider, as
// 15 is still near.
TEST_F(SpawnerTest, NearPlayerRuleMovesTheWalkerButNotItsPath) {
    struct Case {
        const char* what;
        bool police;
        std::optional<float> playerX; // none: no player set
        std::vector<float> bodies;    // where the objects for points 0, 1, 2 went
    };
    const Case cases[] = {
        {"far from every point", false, 1000.0f, {0, 50, 100}},
        {"within 10 of the first", false, -9.0f, {50, 50, 100}},
        {"exactly 10 counts as near", false, -10.0f, {50, 50, 100}},
        {"just beyond 10", false, -10.1f, {0, 50, 100}},
        {"near the last: the previous point", false, 105.0f, {0, 50, 50}},
        {"no player: always the neighbour", false, std::nullopt, {50, 100, 50}},
        {"police: 15 is near", true, -15.0f, {50, 50, 100}},
        {"police: beyond 20 is far", true, -20.5f, {0, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.clear();
        chooseLevel(3, 3, 3);
        spawnPoints(c.police ? "Police spawn position" : "Enemy spawn position", 3);
        GameObject& player = world.createObject("Player");
        // The object exists in every case; "no player" means that the spawner's Player field stays
        // unset. Each walker is then shifted as if the player were near: 0 to 50, 50 to 100, 100
        // back to 50.
        if (c.playerX) player.transform().setPosition({*c.playerX, 0, 0});
        std::vector<float> bodies, paths;
        if (c.police) {
            PoliceSpawner& s = spawner<PoliceSpawner>();
            s.Police = {walker("Police", "ene1", false)};
            // The police are sized by this field, not by the level record.
            s.policeCount = 3;
            if (c.playerX) s.Player = &player;
            s.setEnabled(true);
            steps(10);
            for (GameObject* o : placed(s.parentObject(), "Police(Clone)")) bodies.push_back(o->transform().position().x);
        } else {
            EnemySpawner& s = spawner<EnemySpawner>();
            s.enemies = {walker("Thug")};
            s.Paths = {Template{path}};
            if (c.playerX) s.Player = &player;
            s.setEnabled(true);
            steps(2);
            for (GameObject* o : placed(s.parentObject(), "Thug(Clone)")) {
                bodies.push_back(o->transform().position().x);
                // The path stays at the point first meant for the walker, so it shows the choice
                // before the shift while the body shows the result.
                paths.push_back(o->getComponent<AgentPathMover>()->getPathContainer()->transform().position().x);
            }
            EXPECT_EQ(paths, (std::vector<float>{0, 50, 100})) << "paths start at the intended point";
        }
        EXPECT_EQ(bodies, c.bodies);
    }
}

// Over three points the draw yields the first two only. Of 300 walkers about 150 should land on
// each, so a floor of 100 leaves room for chance.
TEST_F(SpawnerTest, RandomSpawnPointsNeverDrawTheLastPoint) {
    chooseLevel(3, 300, 300);
    spawnPoints("Enemy spawn position", 3);
    GameObject& player = world.createObject("Player");
    // Within the near radius a walker would be shifted to a neighbour, and its position would no
    // longer show what was drawn.
    player.transform().setPosition({0, 0, 1e4f}); // far from all: every walker stands where drawn
    EnemySpawner& s = spawner<EnemySpawner>();
    s.enemies = {walker("Thug", "Enemy", false)};
    s.Player = &player;
    s.randomSpawnPositions = true;
    s.setEnabled(true);
    steps(2);
    std::multiset<float> used;
    for (GameObject* o : placed(s.parentObject(), "Thug(Clone)")) used.insert(o->transform().position().x);
    EXPECT_EQ(used.size(), 300u);
    EXPECT_EQ(used.count(100.0f), 0u) << "the last of the three points";
    EXPECT_GT(used.count(0.0f), 100u);
    EXPECT_GT(used.count(50.0f), 100u);
    EXPECT_EQ(placed(s.parentObject(), "Path(Clone)").size(), 0u) << "no mover, no path";
}

// The pool is used from its end: with three to send, Medic comes first, then Cop, then Dog, while
// PlayerCount runs from 3 to 0. Count and waits are set on the spawner itself, so no level is
// chosen.
TEST_F(SpawnerTest, PlayerHelpersComeLastElementFirstAtTheirPace) {
    spawnPoints("Player spawn position", 2);
    PlayerSpawner& s = spawner<PlayerSpawner>();
    s.dummyPlayers = {walker("Dog", "DummyPlayer", false), walker("Cop", "DummyPlayer", false),
                      walker("Medic", "DummyPlayer", false)};
    s.PlayerCount = 3;
    s.spawnWait = 1;
    s.waveWait = 2;
    s.setEnabled(true);
    std::vector<std::pair<std::string, double>> log;
    std::size_t seen = 0;
    for (int i = 0; i < 120; ++i) {
        world.step(kDt);
        const auto& kids = s.parentObject()->transform().children();
        // `seen` carries over from step to step, so each child is logged once, with the time of
        // the step that placed it.
        for (; seen < kids.size(); ++seen) log.emplace_back(kids[seen]->gameObject().name(), Time::timeAsDouble());
    }
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, "Medic(Clone)");
    EXPECT_EQ(log[1].first, "Cop(Clone)");
    EXPECT_EQ(log[2].first, "Dog(Clone)");
    EXPECT_NEAR(log[1].second - log[0].second, 3.0, 1e-6) << "spawnWait + waveWait";
    EXPECT_NEAR(log[2].second - log[1].second, 3.0, 1e-6);
    EXPECT_EQ(s.PlayerCount, 0);
    // No near-player rule: the points in cyclic order.
    const auto& kids = s.parentObject()->transform().children();
    EXPECT_EQ(kids[0]->position().x, 0);
    EXPECT_EQ(kids[1]->position().x, 50);
    EXPECT_EQ(kids[2]->position().x, 0);
    EXPECT_EQ(s.parentObject()->name(), "DummyPlayers");
}

// The first two animals use up animalCount. Nothing more comes while any of them lives; once the
// field is empty, five follow one at a time and the count is back at 0.
TEST_F(SpawnerTest, AnimalsRefillWithFiveOnceTheFieldIsEmpty) {
    spawnPoints("Animal spawn position", 3);
    AnimalSpawner& s = spawner<AnimalSpawner>();
    s.animals = {walker("Deer", "animal", false, true)};
    s.Paths = {Template{path}};
    s.animalCount = 2;
    s.spawnWait = 1;
    s.setEnabled(true); // the scenes have it enabled from the start
    // Looked up afresh at each use, since the animals are destroyed halfway and kept pointers
    // would dangle.
    auto deer = [&] { return placed(s.parentObject(), "Deer(Clone)"); };
    steps(40);
    ASSERT_EQ(deer().size(), 2u);
    EXPECT_EQ(s.animalCount, 0);
    for (GameObject* d : deer()) {
        PathContainer* p = d->getComponent<SplinePathMover>()->getPathContainer();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->transform().parent(), &s.parentObject()->transform());
    }
    steps(40);
    EXPECT_EQ(deer().size(), 2u) << "no refill while animals live";

    for (GameObject* d : deer()) world.destroy(*d);
    std::vector<double> times;
    for (int i = 0; i < 100; ++i) {
        const std::size_t before = deer().size();
        world.step(kDt);
        // The step in which the old animals go lowers the number and so is not logged; only
        // arrivals are.
        if (deer().size() > before) times.push_back(Time::timeAsDouble());
    }
    ASSERT_EQ(times.size(), 5u);
    // Each gap is spawnWait plus one frame: 1.0 + 0.1 = 1.1 s.
    for (std::size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 1.0 + kDt, 1e-6) << i;
    EXPECT_EQ(s.animalCount, 0);
}

// The random draw leaves out the last point and the near-player rule wants a neighbour; with a
// single point neither has anything to choose from, and both walkers must stand at x = 0.
TEST_F(SpawnerTest, SingleOrNoSpawnPointsDoNotCrash) {
    chooseLevel(3, 4, 2);
    spawnPoints("Enemy spawn position", 1);
    EnemySpawner& s = spawner<EnemySpawner>();
    s.enemies = {walker("Thug")};
    s.Paths = {Template{path}};
    s.randomSpawnPositions = true;
    s.setEnabled(true);
    steps(3);
    auto thugs = placed(s.parentObject(), "Thug(Clone)");
    ASSERT_EQ(thugs.size(), 2u) << "the single point is kept";
    EXPECT_EQ(thugs[1]->transform().position().x, 0);

    // There are no points with the police tag, so nothing is placed, yet the count must still run
    // down to 0 rather than keep the spawner busy.
    PoliceSpawner& none = spawner<PoliceSpawner>();
    none.Police = {walker("Police", "ene1", false)};
    none.policeCount = 2;
    none.setEnabled(true);
    steps(5);
    EXPECT_EQ(none.parentObject()->transform().childCount(), 0);
    EXPECT_EQ(none.policeCount, 0);
}

} // namespace
} // namespace zk

namespace zk {
namespace {

// A scene that sizes its own waves reads no level record (none is chosen here: reading one would
// throw) and sends `enemies` whatever the level; following waves come from the first on or only
// after reSpawnEnemies(true).
TEST_F(SpawnerTest, SceneSizedWavesNeedNoLevelRecord) {
    struct Case {
        bool follow;
        bool reSpawn;
        std::vector<int> waves;
    };
    // Twelve in waves of four make exactly three waves, with no overshoot. Either flag alone is
    // enough to bring the second and third; with neither, just the first comes.
    for (const Case& c : {Case{false, false, {4}}, Case{true, false, {4, 4, 4}}, Case{false, true, {4, 4, 4}}}) {
        SCOPED_TRACE(testing::Message() << "follow " << c.follow << ", reSpawn " << c.reSpawn);
        world.clear();
        // Other tests leave their record chosen. Without this reset the spawner could read one
        // unnoticed and the test would prove nothing.
        LevelManager::Instance().currentLevel.reset();
        spawnPoints("Enemy spawn position", 3);
        // Woken as a scene load wakes it: with its fields set.
        world.beginConstruction();
        EnemySpawner& s = spawner<EnemySpawner>();
        s.enemies = {walker("Zombie")};
        s.Aliens = {walker("Alien")};
        s.Paths = {Template{path}};
        // Has to be set before endConstruction() wakes the spawner: with the flag still false it
        // would ask for a level record.
        s.sceneWaves = true;
        s.sceneTotal = 12;
        s.sceneWaveSize = 4;
        s.sceneWaveWait = 2;
        s.sceneWavesFollow = c.follow;
        world.endConstruction();
        s.setEnabled(true);
        std::vector<int> waves;
        std::size_t seen = 0;
        for (int i = 0; i < 150; ++i) {
            world.step(kDt);
            // After six steps, at 0.6 s; the 15 s of the loop leave time for all three waves.
            if (i == 5 && c.reSpawn) s.reSpawnEnemies(true);
            const std::size_t now = placed(s.parentObject(), "Zombie(Clone)").size();
            // The comma joins both assignments into one statement, so `seen` too changes only when
            // the number did.
            if (now != seen) waves.push_back(static_cast<int>(now - seen)), seen = now;
        }
        EXPECT_EQ(waves, c.waves);
        EXPECT_EQ(s.spawnWait, 2.0f) << "the scene's wait";
        EXPECT_TRUE(placed(s.parentObject(), "Alien(Clone)").empty());
    }
}

// A level's toughness multiplies each placed gunner's lives and damage, criminals and tanks
// alike; a scene's own waves keep their templates' numbers whatever record was chosen before.
TEST_F(SpawnerTest, TheLevelsToughnessMultipliesEachGunnersLivesAndDamage) {
    struct Case {
        bool tank, sceneWaves;
        float lives, damage; // the record's multipliers
        float placedLives, placedDamage;
    };
    const Case cases[] = {
        {false, false, 1, 1, 50, 3},
        {false, false, 1.5f, 2, 75, 6},
        {true, false, 1.5f, 2, 75, 6},
        {false, true, 1.5f, 2, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tank ? "tank" : "enemy") << " x" << c.lives
                                        << (c.sceneWaves ? " scene" : ""));
        world.clear();
        LevelManager r;
        r.NumOfEnemies = r.NumOfInitialEnemies = r.NumOfTanks = r.NumOfInitialTanks = 2;
        r.EnemyLives = c.lives;
        r.EnemyDamage = c.damage;
        // Level 9 is one on which enemies and tanks both appear, so the same record serves either
        // spawner.
        LevelManager::choose(r, 9);
        spawnPoints(c.tank ? "Tank spawn position" : "Enemy spawn position", 3);
        Template gunner = walker("Gunner");
        // Points at the template's own gunner, kept to check at the end that the multipliers went
        // to the clones alone. Were the template changed, each further clone would start from
        // higher numbers.
        Shooter* made = gunner.root->addComponent<Shooter>();
        made->lives = 50;
        made->damage = 3;
        made->setEnabled(false); // its numbers are all this asks about, not its fighting
        // Holds back the waking until sceneWaves and its counts are set below, as they decide
        // where the spawner gets its numbers.
        world.beginConstruction();
        // The two branches have different pointer types, so one is cast to the shared base and the
        // other converts to it.
        WaveSpawner* s = c.tank ? static_cast<WaveSpawner*>(&spawner<TankSpawner>()) : &spawner<EnemySpawner>();
        s->enemies = {gunner};
        s->sceneWaves = c.sceneWaves;
        s->sceneTotal = s->sceneWaveSize = 2;
        world.endConstruction();
        s->setEnabled(true);
        steps(3);
        const std::vector<GameObject*> gunners = placed(s->parentObject(), "Gunner(Clone)");
        ASSERT_EQ(gunners.size(), 2u);
        for (GameObject* g : gunners) {
            EXPECT_FLOAT_EQ(g->getComponent<Shooter>()->lives, c.placedLives);
            EXPECT_FLOAT_EQ(g->getComponent<Shooter>()->damage, c.placedDamage);
        }
        EXPECT_FLOAT_EQ(made->lives, 50) << "the template is left as it was";
    }
}

} // namespace
} // namespace zk
