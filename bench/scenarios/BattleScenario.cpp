/*
 * Builds a city scene from the string below, fills it with enemies and helpers and times each
 * frame of the fight. Behaviours are added to the loaded templates first, so that the instances
 * made afterwards carry them, and the projectile and death templates come before the gunners that
 * refer to them. Ten frames run untimed, then 600 are timed one by one, and the survivors are
 * counted before the figures are printed.
 */
#include "BattleScenario.h"

#include "Figures.h"
#include "GameRig.h"

#include "opponents/projectiles/Arrow.h"
#include "opponents/gunners/FireController.h"
#include "opponents/gunners/Shooter.h"
#include "opponents/projectiles/bulletCollision.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kits/paths/AgentPathMover.h"
#include "platform/kits/hud/MinimapMarker.h"
#include "platform/kits/paths/PathContainer.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/SceneManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace zk {
namespace {

// The mission scene's city, its game manager and the player's robot in the central square.
constexpr const char* kBattleScene = R"({
  "name": "Battle",
  "objects": [
    {"name": "City", "components": [{"type": "CityBuilder", "fields": {"seed": 7, "blocksAcross": 8, "blockSize": 40,
      "roadWidth": 14, "pavementWidth": 3, "minHeight": 6, "maxHeight": 42, "buildingTag": "crash"}},
      {"type": "NavMeshSurface"}]},
    {"name": "GameManager", "components": [{"type": "ScoreMeter"}]},
    {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 14, -26], "rotation": [25, 0, 0]},
     "components": [{"type": "Camera"}]},
    {"template": "templates/robot1.json", "name": "India", "tag": "Player"}
  ]
})";

// Settings of one kind of gunner, which armed() copies onto its template: speed and stopping go to
// the navigation agent, lives and damage to the Shooter. The tables below fill the fields by
// position, so their order counts: 50, 3, 3.5f, 10 means 50 lives, 3 damage, speed 3.5 and a
// stopping distance of 10.
struct Gunner {
    const char* base;
    float lives, damage, speed, stopping;
};
// As the mission's own variants of the art's characters set them.
constexpr Gunner kCriminals[] = {
    {"templates/criminal1.json", 50, 3, 3.5f, 10},
    {"templates/criminal2.json", 75, 4, 3.0f, 8},
    {"templates/criminal3.json", 40, 3, 4.5f, 12},
};
constexpr Gunner kHelper{"templates/helper.json", 90, 14, 6, 4};

// The art's model with the mission's behaviours on it.
Template armed(World& world, SceneLoader& loader, const Gunner& g, bool helper, const Template& arrow,
               const Template& bullet, const Template& death) {
    Template t = loader.loadTemplate(world, g.base);
    GameObject& root = *t.root;
    // Criminals keep the tag their template file gives them; the helper's is set here because
    // criminals pick their targets by it.
    if (helper) root.setTag("DummyPlayer");
    auto* agent = root.getComponent<NavMeshAgent>();
    agent->setSpeed(g.speed);
    agent->setStoppingDistance(g.stopping);
    auto* s = root.addComponent<Shooter>();
    s->dieEffect = death;
    s->attackTag = helper ? "Enemy" : "DummyPlayer";
    s->attackCastleTag = "Player";
    s->minAttackDistance = helper ? 32 : 26;
    s->castleStoppingDistance = 48;
    s->damage = g.damage;
    s->lives = g.lives;
    s->amIPlayerHelper = helper;
    auto* f = root.addComponent<FireController>();
    f->arrow = arrow;
    f->animationArrow = bullet;
    // Looked up by its path below the root, so each gunner's model needs this same chain of child
    // names.
    f->arrowSpawner = root.transform().find("Model/Upper/ArmR/Gun/Muzzle");
    f->fireRate = 0.45f;
    auto* m = root.addComponent<MinimapMarker>();
    m->markerActive = true;
    m->size = 9;
    // Only criminals patrol. The mover gets no path here: runBattle() hands each instance its own
    // container.
    if (!helper) {
        auto* mover = root.addComponent<AgentPathMover>();
        mover->loop = "PingPong";
        mover->reachDistance = 1.5f;
    }
    return t;
}

Template withBehaviour(World& world, SceneLoader& loader, const char* file, bool arrow) {
    Template t = loader.loadTemplate(world, file);
    if (arrow) t.root->addComponent<Arrow>();
    else t.root->addComponent<bulletCollision>();
    return t;
}

// A walkable point of the city between `near` and `far` units from `centre`, reachable from it.
Vec3 groundNear(const NavMesh& mesh, const Vec3& centre, float near, float far, std::mt19937& rng) {
    // Draws an angle and a distance until a point passes both tests below. The tries have no
    // limit, so the ring has to hold some reachable ground.
    std::uniform_real_distribution<float> angle(0, 2 * kPi), radius(near, far);
    std::vector<Vec3> corners;
    for (;;) {
        const float a = angle(rng), r = radius(rng);
        Vec3 p;
        // Points higher than 1 unit are drawn again, which keeps gunners at street level; so are
        // points that a complete path from the centre does not reach.
        if (!mesh.nearestPoint(centre + Vec3(std::sin(a) * r, 0, std::cos(a) * r), p) || p.y > 1) continue;
        if (mesh.findPath(centre, p, corners) == NavPathStatus::Complete) return p;
    }
}

} // namespace

// Returns 0 after printing the figures, or 1 when the city came out without a navigation mesh. The
// per-gunner figures divide by `enemies`, so it has to be at least 1.
int runBattle(int enemies) {
    Log::setStderrLevel(LogLevel::Error);
    GameRig rig;
    World& world = rig.world();
    SceneManager& scenes = rig.engine().scenes();
    scenes.registerScene("Battle", [&scenes](World& w) { scenes.loader().loadSceneFromString(w, kBattleScene, "Battle"); });
    scenes.loadScene("Battle");
    rig.frame();
    NavSystem& nav = *world.system<NavSystem>();
    if (!nav.navMesh().isValid()) {
        std::fprintf(stderr, "battle: the city has no navigation mesh\n");
        return 1;
    }
    // Whole-number division, but at least one helper: 5 enemies get 1, 25 get 2 and 100 get 10,
    // which makes a capacity of 110 agents.
    const int helpers = std::max(1, enemies / 10);
    nav.setCapacity(enemies + helpers);

    SceneLoader& loader = scenes.loader();
    const Template arrow = withBehaviour(world, loader, "templates/arrow.json", true);
    const Template bullet = withBehaviour(world, loader, "templates/bullet.json", false);
    const Template death = loader.loadTemplate(world, "templates/deathEffect.json");
    std::vector<Template> criminals;
    for (const Gunner& g : kCriminals) criminals.push_back(armed(world, loader, g, false, arrow, bullet, death));
    const Template helper = armed(world, loader, kHelper, true, arrow, bullet, death);
    GameObject& patrol = world.createTemplateObject("PatrolPath");
    patrol.addComponent<PathContainer>()->points = {Vec3(0, 0, 14), Vec3(0, 0, -14)};

    // The enemies come the way the spawners place them: each with a patrol path from where it
    // stands, under one "Enemies" object; the helpers stand by the player.
    const Vec3 player = world.findWithTag("Player")->transform().position();
    // The fixed seed makes the generator give the same sequence in each run, so that runs can be
    // compared.
    std::mt19937 rng(5);
    GameObject& parent = world.createObject("Enemies");
    for (int i = 0; i < enemies; ++i) {
        const Vec3 at = groundNear(nav.navMesh(), player, 12, 45, rng);
        const Quat facing = quatFromEuler(Vec3(0, std::uniform_real_distribution<float>(0, 360)(rng), 0));
        // The three kinds take turns: enemies 0, 3 and 6 are of the first kind, 1, 4 and 7 of the
        // second.
        GameObject* e = world.instantiate(criminals[static_cast<std::size_t>(i) % criminals.size()], at, facing);
        GameObject* path = world.instantiate(Template{&patrol}, at, facing);
        e->getComponent<AgentPathMover>()->setPathContainer(path->getComponent<PathContainer>());
        // The path goes under the shared parent, not under its enemy: as a child it would move
        // along with the gunner that walks it.
        path->transform().setParent(&parent.transform());
        e->transform().setParent(&parent.transform());
    }
    for (int i = 0; i < helpers; ++i)
        world.instantiate(helper, groundNear(nav.navMesh(), player, 2, 8, rng), Quat(1, 0, 0, 0));

    // The first frames start every behaviour and plan every path: spawning, not fighting.
    rig.frames(10);
    std::vector<GameObject*> found;
    world.findAllWithTag("Bullet", found);
    std::vector<double> ms;
    std::size_t mostProjectiles = 0;
    for (int i = 0; i < 600; ++i) {
        // Only the frame is inside the clock; the tag search further down falls between two
        // measurements.
        const auto t0 = std::chrono::steady_clock::now();
        rig.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        // Ten looks in all, at frames 0, 60 and so on to 540, so a peak between them goes unseen.
        if (i % 60 == 0) {
            world.findAllWithTag("Bullet", found);
            mostProjectiles = std::max(mostProjectiles, found.size());
        }
    }
    world.findAllWithTag("Enemy", found);
    const std::size_t enemiesLeft = found.size();
    world.findAllWithTag("DummyPlayer", found);
    const std::size_t helpersLeft = found.size();

    const std::string name = "battle " + std::to_string(enemies) + " gunners";
    double total = 0;
    for (double m : ms) total += m;
    // The battle grows (projectiles, the crowd closing in): the last 100 frames on their own.
    std::vector<double> last(ms.end() - 100, ms.end());
    // quantile() sorts `ms` in place, so the last 100 frames had to be copied before this call.
    // Afterwards the end of `ms` holds the slowest frames, not the latest ones.
    const double median = quantile(ms, 0.5);
    printFigure(name + ", frame median", median, "ms", 3);
    printFigure(name + ", frame median of the last 100", quantile(last, 0.5), "ms", 3);
    printFigure(name + ", frame p99", quantile(ms, 0.99), "ms", 3);
    // How the cost grows with the battle: flat across N while it grows as the gunners do.
    const double gunners = static_cast<double>(enemies);
    // Milliseconds become microseconds, shared among the enemies alone: a median of 6 ms with 100
    // enemies gives 60 us. Helpers are not in the divisor.
    printFigure(name + ", frame median per gunner", median * 1000 / gunners, "us", 2);
    printFigure(name + ", frame median of the last 100 per gunner", quantile(last, 0.5) * 1000 / gunners, "us", 2);
    printFigure(name + ", frame mean", total / static_cast<double>(ms.size()), "ms", 3);
    printFigure(name + ", enemies left after 10 s", static_cast<double>(enemiesLeft), "gunners", 0);
    printFigure(name + ", helpers left after 10 s", static_cast<double>(helpersLeft), "helpers", 0);
    printFigure(name + ", projectiles in flight (most seen)", static_cast<double>(mostProjectiles), "objects", 0);
    printFigure(name + ", scene objects at the end", static_cast<double>(world.objectCount()), "objects", 0);
    printLoadAverage(name);
    return 0;
}

} // namespace zk
