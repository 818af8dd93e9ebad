#pragma once
// Where the application's files live. Relative names resolve against the data directory.
#include <string>
#include <string_view>

class FileConstants {
public:
    static inline std::string _applicationDataPath;  // empty until InitPath
    static constexpr const char* _cachePath = "cache";
    static constexpr const char* _contentsPath = "Assets";
    static constexpr const char* _assetBundleRootPath = "/AssetBundle/{0}/assets/quabe/bundle";
    static constexpr const char* _appDataFile = "save/appData";
    static constexpr const char* _notificationFile = "save/notification";
    static constexpr const char* _characterDataFile = "save/characterData";
    static constexpr const char* _categoryDataFile = "save/categoryData";
    static constexpr const char* _resourceFile = "/assetbundle.zip";
    // Where a call's or song's package waits until it is unpacked.
    static constexpr const char* _packagePath = "AssetBundle/Compress";

    // Takes the platform's data directory when none is set yet, and logs it.
    static void InitPath();
    // The data directory joined with `fileName` (one leading "/" dropped, "\" made "/").
    static std::string GetPathForDocumentsFile(std::string_view fileName);
    static std::string GetPathForDocumentsPath(std::string_view path);
    // "cache" + filePath under the data directory; filePath is a URL's path, starting with "/".
    static std::string GetCachePath(std::string_view filePath);
};
