#pragma once
// Asset folders and file extensions of the built-in and downloaded resources.
#include "core/KrResourceType.h"

#include <optional>
#include <string>

// The platforms a build can run on, independent of any engine's own list.
enum class RuntimePlatform {
    OSXPlayer,
    WindowsPlayer,
    IPhonePlayer,
    Android,
    WebPlayer,
    LinuxPlayer,
};

class Build {
public:
    static constexpr const char* _assetBundleBasePath = "AssetBundle/";
    static constexpr const char* _orgResourceBasePath = "Assets/Vx/";
    static constexpr const char* _editorResourceBasePath = "Assets/Resource_Editor/";
    static constexpr const char* _characterBasePath = "Contents/Dalbo/";
    static constexpr const char* _characterBackgroundBasePath = "Contents/Background/";
    static constexpr const char* _songBasePath = "Contents/Songs/";
    static constexpr const char* _sceneBasePath = "Scenes/";
    static constexpr const char* _UIBasePath = "UI/";
    static constexpr const char* _TableBasePath = "Table/";
    static constexpr const char* _soundBasePath = "Sound/";
    static constexpr const char* _movieBasePath = "Movie/";
    static constexpr const char* _assetBundleExtension = ".movra3d";
    static constexpr const char* _aniClipExtension = ".anim";
    static constexpr const char* _aniControllerExtension = ".controller";
    static constexpr const char* _quabeExtension = ".quabe";
    static constexpr const char* _materialExtension = ".mat";
    static constexpr const char* _bytesFileExtension = ".bytes";
    static constexpr const char* _sceneFileExtension = ".movra";
    static constexpr const char* _soundFileExtension = ".wav";
    static constexpr const char* _musicFileExtension = ".ogg";
    static constexpr const char* _datFileExtension = ".dat";
    static constexpr const char* _tgaFileExtension = ".tga";
    static constexpr const char* _pngFileExtension = ".png";
    static constexpr const char* _xmlFileExtension = ".xml";
    static constexpr const char* _movieFileExtension = ".mp4";

    // The asset-bundle folder of a platform ("Android", "iOS", ...); none, with the log line
    // "not support platform", for a platform that has no bundles.
    static std::optional<std::string> GetPlatformFolderForAssetBundles(RuntimePlatform platform);

    // The platform whose asset bundles this build reads. The engine's bundles are the same on
    // every host, and the content server publishes them once, under the Android folder (its
    // manifest bundle is named after that folder); so the desktop host reads them too.
    static constexpr RuntimePlatform ContentPlatform() { return RuntimePlatform::Android; }
    // The asset-bundle folder of the running build: "Android".
    static std::string GetPlatformName();

    // File extension of an asset kind; "" (with the log line "wrong resourcetype   type:{0}")
    // for Font and any value outside the list.
    static std::string GetAssetExtension(KrResourceType resourceType);
};
