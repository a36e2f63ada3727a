/*
 * Adds both audio component types to the TypeRegistry, through the static type each class
 * supplies.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeInfo.h"

namespace zk {

void registerAudioTypes() {
    TypeRegistry::add(AudioSource::staticType());
    TypeRegistry::add(AudioListener::staticType());
}

} // namespace zk
