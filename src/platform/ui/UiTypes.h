#pragma once
// Lists the UI component types in the TypeRegistry, for scene files and the data validator.
namespace zk {

void registerUiTypes();

} // namespace zk
