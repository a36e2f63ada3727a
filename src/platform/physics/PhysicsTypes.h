#pragma once
// Lists the physics component types in the TypeRegistry, for scene files and the validator.
namespace zk {

void registerPhysicsTypes();

} // namespace zk
