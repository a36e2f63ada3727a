#pragma once
namespace zk {

// Lists the tween module's component types (TweenPath) in the TypeRegistry.
void registerTweenTypes();

} // namespace zk
