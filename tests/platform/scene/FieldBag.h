#pragma once
// A component with a designer field of every kind, for the loader and writer tests.
#include "platform/scene/LevelEntry.h"
#include "support/Recorder.h"

namespace zk::test {

class FieldBag : public Behaviour {
    ZK_TYPE(FieldBag)
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    Vec2 offset{0, 0};
    Vec3 direction{0, 0, 0};
    Color tint;
    Sprite icon;
    Material paint;
    SoundClip clip;
    Template bullet;
    Ref<GameObject> target;
    Ref<Recorder> recorder;
    Ref<Transform> anchor;
    LevelEntry level;
    std::vector<LevelEntry> levels;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<Recorder>> recorders;
    std::vector<float> weights;

    bool targetSetAtAwake = false; // not a designer field

    static void describe(TypeBuilder<FieldBag>& t);
    void awake() override { targetSetAtAwake = target.isValid(); }
};

} // namespace zk::test
