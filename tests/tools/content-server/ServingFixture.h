#pragma once
// The sample tree served by a ContentServer on a free loopback port for one test.
#include "ContentServer.h"
#include "HttpClient.h"
#include "SampleTree.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <memory>
#include <string>

namespace contentserver::test {

class ServingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::optional<ContentTree> tree = ContentTree::Open(sample.Root(), error);
        ASSERT_TRUE(tree) << error;
        server = std::make_unique<ContentServer>(std::move(*tree));
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        base = "http://127.0.0.1:" + std::to_string(server->Port());
    }

    std::string Url(const std::string& path) const { return base + path; }
    // A fault switch from its command-line form.
    void Switch(FaultKind kind, const std::string& argument) {
        FaultSwitches faults = server->Faults();
        std::string error;
        ASSERT_TRUE(AddFaultRule(faults, kind, argument, error)) << error;
        server->SetFaults(std::move(faults));
    }

    // The serving thread writes a request's line once the answer is through.
    static bool WaitForLogLines(const engine::LogCapture& log, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (log.Texts().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    SampleTree sample;
    std::unique_ptr<ContentServer> server;
    std::string base;
};

}  // namespace contentserver::test
