/*
 * Builds the main scene when the scene manager asks for it. RegisterMainScene only stores the
 * builder; the objects are made later, when it runs. The plain scene objects come first, then the
 * canvas from its template, and last the references and sounds that its Main needs. A missing
 * sound only leaves the screen silent, but a missing template or controller ends the build early.
 */
#include "call/MainScene.h"

#include "call/Main.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/ResourcesFolder.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr const char* kMainTemplate = "UI/Main/MainCanvas";

// A sound of the built-in resources; none (logged) while it is missing, so the screen still
// comes up silent.
std::shared_ptr<const engine::AudioClip> Sound(const char* path) {
    const engine::AssetResult found = engine::ResolveAsset(path, engine::AssetType::AudioClip);
    if (!found) {
        engine::log::Warning("The sound {0} is missing: {1}", path, found.error);
        return nullptr;
    }
    return found.asset.As<engine::AudioClip>();
}

// Reuses an audio source the object already has and adds one otherwise. It sets the clip but
// doesn't start it.
void GiveSound(engine::GameObject* object, const char* path, bool loop) {
    if (!object) return;
    engine::AudioSource* source = object->GetComponent<engine::AudioSource>();
    if (!source) source = &object->AddComponent<engine::AudioSource>();
    source->clip = Sound(path);
    source->loop = loop;
}

void BuildMainScene(engine::Scene& scene) {
    // A main camera that already exists is kept, so a second one is not made.
    if (!engine::Camera::Main()) {
        engine::GameObject& camera = engine::GameObject::Create("Main Camera", scene);
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
    }
    engine::GameObject& contents = engine::GameObject::Create("ContentsParents", scene);
    engine::GameObject& backgrounds = engine::GameObject::Create("BackgroundParents", scene);
    engine::GameObject& click = engine::GameObject::Create("ClickSound", scene);
    GiveSound(&click, "Sounds/click", false);

    engine::ResourcesFolder* resources = engine::BuiltinResources();
    const std::shared_ptr<engine::TemplateAsset> asset =
        resources ? resources->Load(kMainTemplate, engine::AssetType::Template).asset.As<engine::TemplateAsset>() : nullptr;
    if (!asset) {
        engine::log::Error("The main screen cannot be built: the template {0} is missing", kMainTemplate);
        return;
    }
    // The controller wakes with every reference set, the two parents included.
    engine::ConstructionScope scope;
    // Made inside the construction scope above, so the controller does not wake yet.
    const engine::TemplateResult<engine::GameObject> canvas = asset->Instantiate(nullptr);
    if (!canvas) return;
    canvas->SetName(kMainCanvasName);
    Main* main = canvas->GetComponent<Main>();
    if (!main) {
        engine::log::Error("The template {0} has no Main", kMainTemplate);
        return;
    }
    // Main::Awake passes these two parents to the CharacterManager, so they must be set before the
    // scope ends.
    main->_contentsParents = &contents;
    main->_backgroundParents = &backgrounds;
    // Both sounds loop: the music until it is paused, the ring until the call connects or is
    // closed.
    GiveSound(main->bgSound.Get(), "Sounds/bg_music", true);
    GiveSound(main->ringSound.Get(), "Sounds/ring", true);
}

}  // namespace

void RegisterMainScene(engine::SceneManager& scenes) { scenes.RegisterBuilder(kMainSceneName, BuildMainScene); }
