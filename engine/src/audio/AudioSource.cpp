#include "engine/audio/AudioSource.h"

#include "engine/assets/AssetFields.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const ComponentRegistration<AudioSource> kAudioSource("AudioSource", [](TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
});

}  // namespace
}  // namespace engine
