#pragma once
// Lists the navigation module's component types with the TypeRegistry.
namespace zk {

void registerNavTypes();

} // namespace zk
