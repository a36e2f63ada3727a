#pragma once
// Registers the animation module's component types with the TypeRegistry.
namespace zk {

void registerAnimTypes();

} // namespace zk
