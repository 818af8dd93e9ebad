/*
 * Checks the mappings from resource types to file extensions and from platforms to asset bundle
 * folders. Log captures surround the lookups, because a value without a mapping must be reported
 * as well as returned empty.
 */
#include "core/Build.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(Build, AssetExtensionOfEveryResourceType) {
    struct Case {
        KrResourceType type;
        const char* extension;
    };
    const Case cases[] = {
        {KrResourceType::Template, ".quabe"},     {KrResourceType::Material, ".mat"},
        {KrResourceType::Scene, ".movra"},        {KrResourceType::Table, ".bytes"},
        {KrResourceType::AniClip, ".anim"},       {KrResourceType::AniController, ".controller"},
        {KrResourceType::Music, ".ogg"},          {KrResourceType::Sound, ".wav"},
        {KrResourceType::Movie, ".mp4"},
    };
    engine::LogCapture log;
    for (const Case& c : cases) EXPECT_EQ(Build::GetAssetExtension(c.type), c.extension) << ToString(c.type);
    // Supported types must not write to the log at all.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(Build, FontAndUnknownTypesHaveNoExtensionAndAreLogged) {
    engine::LogCapture log;
    EXPECT_EQ(Build::GetAssetExtension(KrResourceType::Font), "");
    // 42 matches no named type, so the log shows the number where Font shows its name.
    EXPECT_EQ(Build::GetAssetExtension(static_cast<KrResourceType>(42)), "");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"wrong resourcetype   type:Font", "wrong resourcetype   type:42"}));
}

TEST(Build, AssetBundleFolderPerPlatform) {
    struct Case {
        RuntimePlatform platform;
        // An empty optional marks a platform without bundles, which is distinct from an empty
        // folder name.
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {RuntimePlatform::OSXPlayer, "OSX"},       {RuntimePlatform::WindowsPlayer, "Windows"},
        {RuntimePlatform::IPhonePlayer, "iOS"},    {RuntimePlatform::Android, "Android"},
        {RuntimePlatform::WebPlayer, "WebPlayer"}, {RuntimePlatform::LinuxPlayer, std::nullopt},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(Build::GetPlatformFolderForAssetBundles(c.platform), c.folder);
        // The message must appear exactly when no folder is returned, so this also fails if a
        // supported platform logs it.
        EXPECT_EQ(log.Contains("not support platform"), !c.folder.has_value());
    }
}

TEST(Build, RunningBuildReadsTheAndroidBundles) { EXPECT_EQ(Build::GetPlatformName(), "Android"); }

}  // namespace
