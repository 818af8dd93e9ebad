/*
 * Maps platforms to bundle folder names and resource kinds to file extensions. Both switches
 * return straight from a known case; the rest break out to a shared warning and an empty answer,
 * which also catches values outside the enum.
 */
#include "core/Build.h"

#include "engine/core/Log.h"

std::optional<std::string> Build::GetPlatformFolderForAssetBundles(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXPlayer: return "OSX";
        case RuntimePlatform::WindowsPlayer: return "Windows";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::WebPlayer: return "WebPlayer";
        case RuntimePlatform::LinuxPlayer: break;
    }
    engine::log::Warning("not support platform");
    return std::nullopt;
}

// Dereferenced without a check, which holds because ContentPlatform() is Android, a platform with
// a folder. Changing it to LinuxPlayer would dereference an empty optional.
std::string Build::GetPlatformName() { return *GetPlatformFolderForAssetBundles(ContentPlatform()); }

std::string Build::GetAssetExtension(KrResourceType resourceType) {
    switch (resourceType) {
        case KrResourceType::Template: return _quabeExtension;
        case KrResourceType::Material: return _materialExtension;
        case KrResourceType::Scene: return _sceneFileExtension;
        case KrResourceType::Table: return _bytesFileExtension;
        case KrResourceType::AniClip: return _aniClipExtension;
        case KrResourceType::AniController: return _aniControllerExtension;
        case KrResourceType::Music: return _musicFileExtension;
        // Music and Sound are separate kinds with different formats: ".ogg" for the first, ".wav"
        // for the second.
        case KrResourceType::Sound: return _soundFileExtension;
        case KrResourceType::Movie: return _movieFileExtension;
        case KrResourceType::Font: break;
    }
    engine::log::Warning("wrong resourcetype   type:{0}", ToString(resourceType));
    return "";
}
