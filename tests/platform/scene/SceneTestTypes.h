#pragma once
// The component types scene tests put in files.
#include "platform/scene/FieldBag.h"
#include "platform/scene/Needy.h"

namespace zk::test {

inline void registerSceneTestTypes() {
    TypeRegistry::add(Recorder::staticType());
    TypeRegistry::add(FieldBag::staticType());
    TypeRegistry::add(Needy::staticType());
}

} // namespace zk::test
