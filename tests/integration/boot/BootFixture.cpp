/*
 * Parses the tree's JSON answers for the fixture: one helper rewrites a field under "result", the
 * other reads the resource version.
 */
#include "BootFixture.h"

#include <nlohmann/json.hpp>

void BootTest::ReplaceValue(std::string& json, const std::string& key, const std::string& value) {
    nlohmann::json answer = nlohmann::json::parse(json);
    answer["result"][key] = value;
    json = answer.dump(2);
}

std::string BootTest::ServedResourceVersion() {
    std::ifstream in(Tree() / "api/version.json");
    return nlohmann::json::parse(in)["result"]["resource"]["version"].get<std::string>();
}
