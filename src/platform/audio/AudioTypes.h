#pragma once
// Registers the audio module's component types with the TypeRegistry.
namespace zk {

void registerAudioTypes();

} // namespace zk
