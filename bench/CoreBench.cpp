// Engine core figures: finding by tag, an empty frame, instantiate and destroy.
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace zk {
namespace {

class Idle : public Behaviour {
    ZK_TYPE(Idle)
    void update() override {}
};
ZK_DEFINE_TYPE(Idle, "BenchIdle")

void findAllByTag(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        GameObject& o = world.createObject("o");
        if (i % 100 == 0) o.setTag("Enemy");
    }
    std::vector<GameObject*> out;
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
        if (i % 3 == 2) parent = &tpl.transform();
        else parent = &c.transform();
    }
    const Template t{&tpl};
    for (auto _ : state) {
        GameObject* o = world.instantiate(t, Vec3(1, 0, 1), Quat(1, 0, 0, 0));
        world.destroy(*o);
        world.endFrame();
    }
}
BENCHMARK(instantiateDestroy)->Name("instantiate and destroy a 10-object template")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zk
