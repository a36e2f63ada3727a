// Engine core figures: finding by tag, an empty frame, instantiate and destroy, the state hash,
// the summary.
#include "platform/app/StateHash.h"
#include "platform/app/Summary.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <string>

namespace zk {
namespace {

// The update has no body, so the frame figure measures what the engine spends on running a
// behaviour, not work done inside one.
class Idle : public Behaviour {
    ZK_TYPE(Idle)
    void update() override {}
};
ZK_DEFINE_TYPE(Idle, "BenchIdle")

void findAllByTag(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = world.createObject("o");
        // Tags objects 0, 100, 200 and so on up to 9900: 100 matches among 10000.
        if (i % 100 == 0) o.setTag("Enemy");
    }
    std::vector<GameObject*> out;
    // Room for more than the 100 matches, so the vector need not grow while the clock runs.
    out.reserve(128);
    for (auto _ : state) {
        world.findAllWithTag("Enemy", out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["found"] = static_cast<double>(out.size());
}
BENCHMARK(findAllByTag)->Name("all-by-tag 100 of 10000 objects");

void emptyFrame(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.createObject("b").addComponent<Idle>();
    // One step before the loop keeps whatever the world does just on a first frame out of the
    // timing.
    world.step(1.0 / 60);
    for (auto _ : state) world.step(1.0 / 60);
}
BENCHMARK(emptyFrame)->Name("frame of 1000 empty behaviours")->Unit(benchmark::kMicrosecond);

void instantiateDestroy(benchmark::State& state) {
    World world;
    GameObject& tpl = world.createTemplateObject("Enemy");
    tpl.addComponent<Idle>();
    Transform* parent = &tpl.transform();
    for (int i = 0; i < 9; ++i) {
        GameObject& c = world.createTemplateObject("part", parent);
        c.addComponent<Idle>();
        // Builds three chains of three under the root: part 0 hangs from the root, 1 from 0, 2
        // from 1, then part 3 starts at the root again. With the root that makes 10 objects.
        if (i % 3 == 2) parent = &tpl.transform();
        else parent = &c.transform();
    }
    const Template t{&tpl};
    for (auto _ : state) {
        GameObject* o = world.instantiate(t, Vec3(1, 0, 1), Quat(1, 0, 0, 0));
        world.destroy(*o);
        // Ending the frame inside the loop times whatever destroy leaves until then and keeps it
        // from piling up.
        world.endFrame();
    }
}
BENCHMARK(instantiateDestroy)->Name("instantiate and destroy a 10-object template")->Unit(benchmark::kMicrosecond);

// A city's worth of objects (1000 roots of six children each), as a headless run hashes them
// once a simulated second; Arg(1): a tenth of the roots moved since the last hash.
void stateHash(benchmark::State& state) {
    World world;
    std::vector<Transform*> roots;
    for (int i = 0; i < 1000; ++i) {
        GameObject& r = world.createObject("Building " + std::to_string(i));
        // A grid 40 wide and 25 deep. The integer division comes first: root 85 is column 5, row
        // 2, at (42.5, 0, 17).
        r.transform().setLocalPosition(Vec3(i % 40 * 8.5f, 0, i / 40 * 8.5f));
        roots.push_back(&r.transform());
        for (int c = 0; c < 6; ++c) {
            GameObject& o = world.createObject(c % 2 ? "Window" : "Roof light", &r.transform());
            o.transform().setLocalPosition(Vec3(c * 0.5f, c * 3.0f, 0.25f));
            o.transform().setLocalRotation(Quat(Vec3(0, c * 0.3f, 0)));
        }
    }
    const bool moving = state.range(0) != 0;
    int turn = 0;
    for (auto _ : state) {
        if (moving)
            for (std::size_t i = static_cast<std::size_t>(turn++ % 10); i < roots.size(); i += 10)
                roots[i]->setLocalPosition(roots[i]->localPosition() + Vec3(0.01f, 0, 0));
        benchmark::DoNotOptimize(StateHash::of(world));
    }
}
BENCHMARK(stateHash)->Name("state hash of 7000 objects")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The summary of a run whose saved progress holds N keys: linear in N (200,000 took 50 s when
// every key was looked for among those already set).
void summaryOfManyKeys(benchmark::State& state) {
    Summary s;
    for (long long i = 0; i < state.range(0); ++i) s.pref(fmt::format("key{}", i), static_cast<int>(i));
    for (auto _ : state) benchmark::DoNotOptimize(s.toJson());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(summaryOfManyKeys)
    ->Name("summary of N saved keys")
    ->RangeMultiplier(10)
    ->Range(2000, 200000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zk
