#pragma once
// The world of one catalogue test: the application's test device (data directory, preference
// store, fakes), an engine on a fake clock, the asset manager and the request manager driven
// each frame as the root drives them, and makers of server entries, files and bundles.
#include "support/AppTestEnvironment.h"
#include "support/AssetTestEnvironment.h"
#include "support/StepInRealTime.h"
#include "assets/ResourceManager.h"
#include "catalog/CharacterManager.h"
#include "network/WebManager.h"
#include "network/models/ContentsInfo.h"
#include "persist/SaveManager.h"

#include "support/LoopbackServer.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Forwards the frame to the asset manager and the request manager, as the application root does.
class CatalogFrameDriver : public engine::Component {
protected:
    void Update() override {
        ResourceManager::Instance().OnUpdate(engine::Time::DeltaTime());
        VxNetwork::WebManager::Instance().OnUpdate(engine::Time::DeltaTime());
    }
};

// A package server on loopback that never answers before the test ends: downloads stay in
// flight while a test hands their answers to the catalogue itself, and nothing leaves the
// machine.
class HeldPackageServer {
public:
    HeldPackageServer() {
        server_.Routes().Get(R"(/held/.*)", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            stopped_.wait(lock, [this] { return stopping_; });
            res.status = 503;
        });
        server_.Start();
    }
    ~HeldPackageServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
    }
    std::string Url(const std::string& name) const { return server_.Url("/held/" + name); }

private:
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    engine::test::LoopbackServer server_;  // last: stopped after the waiting answers are let go
};

class CatalogTestEnvironment : public AppTestEnvironment {
protected:
    CatalogTestEnvironment() {
        SaveManager::GeneratorId::SeedForTesting(20240314);
        KrAssetBundle::AssetBundleLoaderTestAccess::Reset();
        ResourceManager::Instance().Initialize();
        engine::GameObject::Create("FrameDriver").AddComponent<CatalogFrameDriver>();
    }
    ~CatalogTestEnvironment() override {
        VxNetwork::WebManager::Release();
        KrAssetBundle::AssetBundleLoaderTestAccess::Reset();
    }

    void Step(double seconds = 1.0 / 60) {
        clock.Advance(seconds);
        engine.Frame();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Steps frames until `done` holds (downloads and the unzip worker run in real time).
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        return StepUntilInRealTime([this] { Step(); }, done, limit);
    }

    static CharacterManager& Manager() { return CharacterManager::Instance(); }

    static VxNetwork::Category ServerCategory(std::string id, std::string type, std::vector<std::string> contents,
                                              std::string colorImage = "") {
        VxNetwork::Category category;
        category.id = id;
        category.name = id + " name";
        category.type = std::move(type);
        category.test = "t";
        category.colorImage = std::move(colorImage);
        category.downImage = "http://example.com/down/" + id + ".png";
        category.contents = std::move(contents);
        return category;
    }
    // A content whose package, unless `file` is given, is held on loopback.
    VxNetwork::Content ServerContent(std::string id, std::int64_t fileVersion = 1, std::string colorImage = "",
                                     std::string file = "") const {
        VxNetwork::Content content;
        content.id = id;
        content.name = id + " name";
        content.test = "t";
        content.colorImage = std::move(colorImage);
        content.grayImage = "http://example.com/gray/" + id + ".png";
        content.file = file.empty() ? heldPackages.Url(content.id + ".zip") : std::move(file);
        content.fileVersion = fileVersion;
        return content;
    }

    // Writes `bytes` into a file of the data directory (folders made).
    void WriteFile(const std::filesystem::path& path, const std::string& bytes = "x") const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::filesystem::path DataPath(const std::string& relative) const { return dataDirectory.Path() / relative; }

    // Writes the bundle file of a call content or a background (an asset path as the asset
    // manager names it) holding the template and further assets ("<name>", bytes).
    void WriteBundle(const std::string& assetPath, const std::string& templateJson,
                     const std::vector<std::pair<std::string, std::string>>& assets = {}) const {
        const std::string asset = ResourceManager::GetAssetName(assetPath, KrResourceType::Template, false);
        engine::BundleWriter writer;
        std::string error;
        ASSERT_TRUE(writer.Add(asset, std::vector<std::uint8_t>(templateJson.begin(), templateJson.end()), error))
            << error;
        for (const auto& [name, bytes] : assets)
            ASSERT_TRUE(writer.Add(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error)) << error;
        const std::filesystem::path file =
            dataDirectory.Path() / "AssetBundle" / "Android" / ResourceManager::GetAssetBundleName(asset);
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(writer.Write(file, error)) << error;
    }

    // The ids of a list of items.
    static std::vector<std::string> Ids(const std::vector<Character*>* characters) {
        std::vector<std::string> ids;
        if (characters)
            for (const Character* character : *characters) ids.push_back(character->Id());
        return ids;
    }

    engine::FakeClock clock;
    engine::Engine engine{clock};
    HeldPackageServer heldPackages;
};
