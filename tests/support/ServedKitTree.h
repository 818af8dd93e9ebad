#pragma once
// The sample content kit's tree served by the content server on 127.0.0.1, for the tests that
// run the application against it.
//   SuiteKitTree: the tree, generated once per test suite (Make in SetUpTestSuite, Remove in
//   TearDownTestSuite), since generating it takes seconds.
//   KitTreeServer: serves it, or a changed copy, for one test, with the application's settings
//   pointing at the server until the test ends.
#include "support/SmallKitTree.h"
#include "support/TempDirectory.h"
#include "ContentServer.h"
#include "core/AppSettings.h"

#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SuiteKitTree {
public:
    // A tree of `calls` calls and `songs` songs, the same bytes for the same seed.
    void Make(std::uint64_t seed, int calls, int songs) {
        folder_ = std::make_unique<TempDirectory>();
        made_ = GenerateSmallKitTree(Root(), seed, calls, songs, error_);
    }
    void Remove() { folder_.reset(); }

    std::filesystem::path Root() const { return folder_->Path() / "tree"; }
    // For a test's SetUp: fails it with the kit's error when the tree could not be made.
    ::testing::AssertionResult Made() const {
        if (made_) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the sample tree could not be made: " << error_;
    }

private:
    std::unique_ptr<TempDirectory> folder_;
    bool made_ = false;
    std::string error_;
};

class KitTreeServer {
public:
    using SettingValues = std::vector<std::pair<std::string, std::string>>;

    KitTreeServer() = default;
    ~KitTreeServer() {
        server_.reset();
        AppSettings::Install(engine::Settings(AppSettings::Defaults()));
    }
    KitTreeServer(const KitTreeServer&) = delete;
    KitTreeServer& operator=(const KitTreeServer&) = delete;

    // Serves `root` instead of what was served before, at the same address once there is one
    // (a free port at first), and installs the application's settings: the server's address
    // and `settings`. A failure fails the test (check with ASSERT_NO_FATAL_FAILURE).
    void Serve(const std::filesystem::path& root, const SettingValues& settings = {}) {
        server_.reset();
        std::string error;
        std::optional<contentserver::ContentTree> tree = contentserver::ContentTree::Open(root, error);
        ASSERT_TRUE(tree) << error;
        server_ = std::make_unique<contentserver::ContentServer>(std::move(*tree));
        ASSERT_TRUE(server_->Start("127.0.0.1", port_, error)) << error;
        port_ = server_->Port();
        engine::SettingsSources sources;
        sources.overrides = {{AppSettings::kServerBaseUrl, "http://127.0.0.1:" + std::to_string(port_)}};
        sources.overrides.insert(sources.overrides.end(), settings.begin(), settings.end());
        AppSettings::Install(engine::Settings::Load(AppSettings::Defaults(), sources));
    }
    // The address answers nothing until Serve is called again.
    void Stop() { server_.reset(); }

    contentserver::ContentServer* operator->() const { return server_.get(); }
    int Port() const { return port_; }

private:
    std::unique_ptr<contentserver::ContentServer> server_;
    int port_ = 0;
};
