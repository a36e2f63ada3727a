#pragma once
// Scene-wide render settings that a behaviour may change at run time: the sky. Process-wide,
// like the settings of the usual engines' lighting window; a scene that cares sets them when it
// starts. An empty material leaves the renderer's procedural sky.
#include "platform/core/Assets.h"

#include <utility>

namespace zk {

class RenderSettings {
public:
    static const Material& skybox() { return skybox_; }
    static void setSkybox(Material m) { skybox_ = std::move(m); }

private:
    static inline Material skybox_;
};

} // namespace zk
