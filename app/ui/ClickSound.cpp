/*
 * Looks the click source up by name on each call, so no pointer is kept that a scene change could
 * leave dangling. The object is made on demand and its clip is loaded at that moment.
 */
#include "ui/ClickSound.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace ClickSound {

engine::AudioSource& Source() {
    if (engine::GameObject* placed = engine::GameObject::Find(kObjectName))
        if (engine::AudioSource* source = placed->GetComponent<engine::AudioSource>()) return *source;

    engine::GameObject& object = engine::GameObject::Create(kObjectName);
    engine::DontDestroyOnLoad(object);
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    engine::ResourcesFolder* resources = engine::BuiltinResources();
    // A null resources folder gives an empty result, which the warning below tells from a failed
    // load by its empty error text.
    engine::AssetResult loaded = resources ? resources->Load(kClipPath, engine::AssetType::AudioClip) : engine::AssetResult{};
    source.clip = loaded.asset.As<engine::AudioClip>();
    // The object stays without a clip, so later clicks find it and do not load again.
    if (!source.clip)
        engine::log::Warning("the click sound \"{0}\" did not load ({1}); clicks stay silent", kClipPath,
                             loaded.error.empty() ? "no built-in resources folder" : loaded.error);
    return source;
}

void Play() {
    engine::AudioSource& source = Source();
    if (source.clip) source.Play();
}

}  // namespace ClickSound
