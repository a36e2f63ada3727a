#pragma once
// Named assets that designers set on behaviours. Scene files name them; the subsystem that owns
// each kind (renderer, UI, audio, animation) looks the name up when it needs the data, so a
// field of these types is cheap to copy and survives scene loads.
#include "platform/core/Ref.h"

#include <string>

namespace zk {

class GameObject;

struct Sprite {
    std::string name;
    bool operator==(const Sprite&) const = default;
    explicit operator bool() const { return !name.empty(); }
};

struct Material {
    std::string name;
    bool operator==(const Material&) const = default;
    explicit operator bool() const { return !name.empty(); }
};

struct SoundClip {
    std::string name;
    bool operator==(const SoundClip&) const = default;
    explicit operator bool() const { return !name.empty(); }
};

// A template (a prefab): an object tree outside the scene that instantiate() copies.
struct Template {
    Ref<GameObject> root;
    explicit operator bool() const { return root.isValid(); }
    bool operator==(const Template& o) const { return root == o.root; }
};

} // namespace zk
