#pragma once
// Drives the animators of one World: once a frame, before lateUpdate, each animator that is
// enabled on an active object advances by the scaled frame time times its speed, takes at most
// one transition and poses the children its state's clip animates.
//
// Controllers are process-wide: loaded from the animator directory on first use, kept by name
// for the rest of the process (scene loads included). A file that is missing or malformed is
// logged once, with the file and key at fault, and the animators naming it stay still.
// The system must outlive its registration with the world; destroying it removes it from the
// current world.
#include "platform/anim/AnimatorController.h"
#include "platform/core/WorldSystem.h"

#include <memory>
#include <string>
#include <string_view>

namespace zk {

class AnimationSystem final : public WorldSystem {
public:
    AnimationSystem() = default;
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void animate(World& world, float dt) override;

    // Where "<name>.json" is looked for; DataDir::path()/animators unless set. Changing it forgets
    // the controllers loaded so far (animators keep the one they hold until theirs changes).
    static void setAnimatorDir(std::string dir);
    static const std::string& animatorDir();
    // The controller of that name, loaded on first use; nullptr (logged once) when missing or bad.
    static std::shared_ptr<const AnimatorController> controller(std::string_view name);
    // Makes a controller available under a name without a file (tools, tests).
    static void addController(std::string name, std::shared_ptr<const AnimatorController> c);
    static void clearControllers();
};

} // namespace zk
