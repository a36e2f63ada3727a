// Navigation figures: building and loading the mesh of a city, and a crowd frame.
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavSystem.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace zk {
namespace {

// A 400 x 400 city: a ground plane and 300 buildings of random footprints and heights, kept
// apart by streets so that the whole ground is one connected walkable area.
const NavGeometry& city() {
    // Built on the first call and shared by the benchmarks after that. The fixed seed repeats the
    // same city from run to run, so figures can be compared.
    static const NavGeometry g = [] {
        NavGeometry out;
        out.addPlane(Vec3(200, 0, 200), Vec2(200, 200));
        std::mt19937 rng(7);
        // The largest half sides, 10 by 10, reach 14.2 from the centre at most, so with centres
        // from 15 to 385 no building overhangs the ground's edge, however it is turned.
        std::uniform_real_distribution<float> pos(15, 385), half(3, 10), height(8, 40), turn(0, 90);
        struct Footprint {
            Vec2 c;
            float r;
        };
        std::vector<Footprint> placed;
        // Draws places until 300 fit; a candidate that comes too close to an earlier one is
        // dropped and drawn anew.
        while (placed.size() < 300) {
            const Vec2 c(pos(rng), pos(rng));
            const Vec2 h(half(rng), half(rng));
            // Half the footprint's diagonal: the radius of a circle that holds the box at any
            // turn, which is why the turn can be drawn after the spacing test.
            const float r = glm::length(h);
            bool clear = true;
            // Circles must lie more than 4 apart. With radii 5 and 10 the centres need more than
            // 19 between them.
            for (const Footprint& f : placed) clear &= glm::length(f.c - c) > f.r + r + 4;
            if (!clear) continue;
            placed.push_back({c, r});
            const float tall = height(rng);
            out.addBox(Vec3(c.x, tall / 2, c.y), Vec3(h.x, tall / 2, h.y), quatFromEuler(Vec3(0, turn(rng), 0)));
        }
        return out;
    }();
    return g;
}

// A cache directory for the whole run, removed at exit.
const std::string& cacheDir() {
    // The process id in the name keeps runs at the same time apart. Being static, the directory is
    // made on the first call and removed when the program exits.
    static const struct Dir {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("zk-navbench-" + std::to_string(::getpid()));
        Dir() { std::filesystem::create_directories(path); }
        ~Dir() { std::filesystem::remove_all(path); }
    } dir;
    static const std::string s = dir.path.string();
    return s;
}

void buildCity(benchmark::State& state) {
    NavSettings settings;
    settings.threads = static_cast<int>(state.range(0));
    const NavGeometry& geometry = city();
    for (auto _ : state) {
        NavMesh m = NavMesh::build(geometry, settings);
        benchmark::DoNotOptimize(m.isValid());
        state.counters["tiles"] = m.tileCount();
        state.counters["polygons"] = m.polygonCount();
    }
}
BENCHMARK(buildCity)
    ->Name("navmesh build, 400x400 city of 300 buildings (threads, 0 = machine)")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void loadCachedCity(benchmark::State& state) {
    // Fills the cache before the clock starts, so that even the first timed pass can load instead
    // of build.
    NavMesh::loadOrBuild(city(), {}, cacheDir());
    for (auto _ : state) {
        NavMesh m = NavMesh::loadOrBuild(city(), {}, cacheDir());
        // A rebuild here would be reported as a load time, so it fails the benchmark.
        if (!m.fromCache()) state.SkipWithError("the cache was not used");
        benchmark::DoNotOptimize(m.isValid());
    }
}
BENCHMARK(loadCachedCity)->Name("navmesh cached load, same city")->Unit(benchmark::kMillisecond);

Vec3 randomGroundPoint(const NavMesh& mesh, std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(2, 398);
    for (;;) {
        Vec3 p;
        // The height test turns down points on roofs, since the lowest building is 8 tall. There
        // is no limit on tries: the mesh must have ground below height 1.
        if (mesh.nearestPoint(Vec3(pos(rng), 0, pos(rng)), p) && p.y < 1) return p;
    }
}

void crowdFrame(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    const auto quality = static_cast<NavAvoidance>(state.range(1));
    LogCapture quiet;
    Time::reset();
    // Declared before the world, so it is destroyed after it; the world is given its address
    // below.
    NavSystem nav;
    World world;
    world.addSystem(&nav);
    nav.setNavMesh(NavMesh::loadOrBuild(city(), {}, cacheDir()));
    nav.setCapacity(agents);
    nav.setAvoidance(quality);
    std::mt19937 rng(11);
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < agents; ++i) {
        GameObject& o = world.createObject("agent");
        o.transform().setPosition(randomGroundPoint(nav.navMesh(), rng));
        auto* a = o.addComponent<NavMeshAgent>();
        a->setDestination(randomGroundPoint(nav.navMesh(), rng));
        crowd.push_back(a);
    }
    const float dt = 1.0f / 60;
    // 120 frames of a 60th: two simulated seconds before timing.
    for (int i = 0; i < 120; ++i) nav.animate(world, dt); // paths found, agents under way
    std::int64_t frames = 0;
    for (auto _ : state) {
        nav.animate(world, dt);
        // Once in 600 frames, ten simulated seconds, agents close to their goal get a new one so
        // that the crowd keeps walking. The clock is paused meanwhile, and agents still waiting
        // for a path are left alone.
        if (++frames % 600 == 0) {
            state.PauseTiming();
            for (NavMeshAgent* a : crowd)
                if (!a->pathPending() && a->remainingDistance() < 2) a->setDestination(randomGroundPoint(nav.navMesh(), rng));
            state.ResumeTiming();
        }
    }
    int moving = 0;
    for (NavMeshAgent* a : crowd) moving += glm::length(a->velocity()) > 0.5f;
    state.counters["moving"] = moving;
}
// Six runs: four crowd sizes at avoidance 2, then 500 agents at 3 and 1000 at 1.
BENCHMARK(crowdFrame)
    ->Name("crowd frame (agents, avoidance 0 none .. 3 high)")
    ->ArgsProduct({{200, 500, 1000, 2000}, {2}})
    ->Args({500, 3})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zk
