#pragma once
namespace zk {
// Lists the platform kits' components (minimap, radar, and the others as they come).
void registerKitTypes();
} // namespace zk
