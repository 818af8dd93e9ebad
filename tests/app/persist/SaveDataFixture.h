#pragma once
// A fresh data directory per test, installed as the platform's and FileConstants' one.
#include "core/FileConstants.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

class SaveDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() /
               ("dalbo-savedata-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(dir_);
        savedPlatformPath_ = engine::Platform().persistentDataPath;
        savedApplicationPath_ = FileConstants::_applicationDataPath;
        engine::Platform().persistentDataPath = dir_;
        FileConstants::_applicationDataPath = dir_.string();
    }

    void TearDown() override {
        engine::Platform().persistentDataPath = savedPlatformPath_;
        FileConstants::_applicationDataPath = savedApplicationPath_;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path PathOf(const std::string& fileName) const { return dir_ / fileName; }

    std::string Read(const std::string& fileName) const {
        std::ifstream in(PathOf(fileName), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    void Write(const std::string& fileName, const std::string& bytes) const {
        std::filesystem::create_directories(PathOf(fileName).parent_path());
        std::ofstream(PathOf(fileName), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::filesystem::path dir_;

private:
    std::filesystem::path savedPlatformPath_;
    std::string savedApplicationPath_;
};
