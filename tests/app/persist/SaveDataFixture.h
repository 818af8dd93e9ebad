#pragma once
// A fresh data directory per test, with helpers to read and write its files byte for byte.
#include "support/TestDataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class SaveDataFixture : public ::testing::Test {
protected:
    std::filesystem::path PathOf(const std::string& fileName) const { return dataDirectory_.Path() / fileName; }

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

private:
    TestDataDirectory dataDirectory_;
};
