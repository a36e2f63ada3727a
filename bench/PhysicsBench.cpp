// Physics: ray casts through a city and a step of a few hundred bodies.
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <random>

namespace zk {
namespace {

constexpr int kBlocksX = 20, kBlocksZ = 25; // 500 buildings (the ground is one of them)
constexpr float kBlock = 16;                // building plus street

struct City {
    World world;
    PhysicsWorld physics{world};
    std::vector<Ray> rays;
    std::vector<GameObject*> bodies;
    std::vector<Vec3> starts;

    // 499 buildings and the ground, as boxes or as one triangle mesh; 300 bodies in the streets,
    // standing or dropped from up to `drop` units.
    explicit City(bool asMesh, float drop = 0) {
        Time::reset();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0, 1);
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        auto addBox = [&](const Vec3& centre, const Vec3& size) {
            if (!asMesh) {
                GameObject& o = world.createObject("building");
                o.transform().setPosition(centre);
                o.addComponent<BoxCollider>()->setSize(size);
                return;
            }
            const int base = static_cast<int>(vertices.size());
            for (int i = 0; i < 8; ++i)
                vertices.push_back(centre + Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f) * size);
            static constexpr int faces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                                 {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
            for (const auto& f : faces)
                for (int k : f) triangles.push_back(base + k);
        };
        const Vec3 extent(kBlocksX * kBlock, 0, kBlocksZ * kBlock);
        addBox(Vec3(extent.x / 2, -0.5f, extent.z / 2), Vec3(extent.x + 100, 1, extent.z + 100));
        for (int x = 0; x < kBlocksX; ++x)
            for (int z = 0; z < kBlocksZ; ++z) {
                if (x == 0 && z == 0) continue;
                const float w = 8 + 4 * unit(rng), d = 8 + 4 * unit(rng), h = 8 + 52 * unit(rng);
                addBox(Vec3((x + 0.5f) * kBlock, h / 2, (z + 0.5f) * kBlock), Vec3(w, h, d));
            }
        if (asMesh) world.createObject("city").addComponent<MeshCollider>()->setMesh(vertices, triangles);
        for (int i = 0; i < 300; ++i) {
            // On the streets: a building's block, pushed out to its edge.
            const float x = std::floor(unit(rng) * kBlocksX) * kBlock + 1, z = unit(rng) * extent.z;
            GameObject& o = world.createObject("body");
            const Vec3 p(x, 0.6f + drop * unit(rng), z);
            o.transform().setPosition(p);
            if (i % 2) o.addComponent<BoxCollider>();
            else o.addComponent<SphereCollider>();
            o.addComponent<Rigidbody>()->mass = 1 + 4 * unit(rng);
            bodies.push_back(&o);
            starts.push_back(p);
        }
        for (int i = 0; i < 5; ++i) world.step(0.02);
        // From the streets and from above, all ways round, mostly level or a little down.
        for (int i = 0; i < 1000; ++i) {
            const Vec3 origin(std::floor(unit(rng) * kBlocksX) * kBlock + 1 + 2 * unit(rng), 1 + 40 * unit(rng) * unit(rng),
                              unit(rng) * extent.z);
            const float yaw = unit(rng) * 2 * kPi, pitch = -0.35f + 0.45f * unit(rng);
            rays.push_back({origin, glm::normalize(Vec3(std::sin(yaw), pitch, std::cos(yaw)))});
        }
    }
};

void raycasts(benchmark::State& state, bool asMesh) {
    City city(asMesh);
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state)
        for (const Ray& r : city.rays) hits += Physics::raycast(r, 250, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
    state.counters["per_ray"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}

// 1,000 rays of 250 units through 500 fixed boxes and 300 bodies.
void BM_RaycastCityOfBoxes(benchmark::State& state) { raycasts(state, false); }
BENCHMARK(BM_RaycastCityOfBoxes)->Unit(benchmark::kMicrosecond);

// The same city as one triangle mesh.
void BM_RaycastCityMesh(benchmark::State& state) { raycasts(state, true); }
BENCHMARK(BM_RaycastCityMesh)->Unit(benchmark::kMicrosecond);

// A collider joining the city (a spawned prop) and the ray cast right after it, which has to
// bring the physics world and its ray index up to date first.
void BM_RaycastAfterAColliderJoins(benchmark::State& state) {
    City city(false);
    GameObject& prop = city.world.createObject("prop");
    prop.transform().setPosition(Vec3(1, 0.5f, 1));
    auto* c = prop.addComponent<BoxCollider>();
    RaycastHit hit;
    for (auto _ : state) {
        c->setEnabled(false);
        c->setEnabled(true);
        benchmark::DoNotOptimize(Physics::raycast(city.rays[0], 250, hit));
    }
}
BENCHMARK(BM_RaycastAfterAColliderJoins)->Unit(benchmark::kMicrosecond);

// Puts the bodies back where they started, at rest, outside the timing.
void restart(benchmark::State& state, const std::vector<GameObject*>& bodies, const std::vector<Vec3>& starts) {
    state.PauseTiming();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->transform().setPosition(starts[i]);
        bodies[i]->getComponent<Rigidbody>()->setVelocity(Vec3(0));
        bodies[i]->getComponent<Rigidbody>()->setAngularVelocity(Vec3(0));
    }
    state.ResumeTiming();
}

// One fixed step of the city's 300 bodies dropped into its streets, over the first four seconds
// of their fall (then they are put back): landing, rolling into one another and the buildings.
void BM_StepCity300Bodies(benchmark::State& state) {
    City city(false, 8);
    int step = 0;
    for (auto _ : state) {
        city.physics.fixedStep(city.world, 0.02f);
        if (++step % 200 == 0) restart(state, city.bodies, city.starts);
    }
}
BENCHMARK(BM_StepCity300Bodies)->Unit(benchmark::kMicrosecond);

// A harder case: 300 bodies tumbling onto one another in a pile three deep.
void BM_StepPile300Bodies(benchmark::State& state) {
    Time::reset();
    World world;
    PhysicsWorld physics{world};
    GameObject& ground = world.createObject("ground");
    ground.transform().setPosition(Vec3(0, -0.5f, 0));
    ground.addComponent<BoxCollider>()->setSize(Vec3(200, 1, 200));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    std::vector<GameObject*> bodies;
    std::vector<Vec3> starts;
    for (int i = 0; i < 300; ++i) {
        const int x = i % 10, z = (i / 10) % 10, y = i / 100;
        const Vec3 p(x * 1.3f + jitter(rng), 1 + y * 1.6f, z * 1.3f + jitter(rng));
        GameObject& o = world.createObject("body");
        o.transform().setPosition(p);
        o.transform().setEulerAngles(Vec3(30 * jitter(rng), 100 * jitter(rng), 30 * jitter(rng)));
        if (i % 3) o.addComponent<BoxCollider>();
        else o.addComponent<SphereCollider>();
        o.addComponent<Rigidbody>();
        bodies.push_back(&o);
        starts.push_back(p);
    }
    int step = 0;
    for (auto _ : state) {
        physics.fixedStep(world, 0.02f);
        if (++step % 200 == 0) restart(state, bodies, starts);
    }
}
BENCHMARK(BM_StepPile300Bodies)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zk
