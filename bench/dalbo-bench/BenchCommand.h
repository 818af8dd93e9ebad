#pragma once
// A command of build/bin/dalbo-bench: one measured job (download a URL, unpack an archive, ...)
// that the comparison benchmarks run as a child process. Each command registers itself from
// its own .cpp:
//
//   const BenchCommandRegistration kUnzip("unzip", "ZIP DIR", "unpack ZIP into DIR", RunUnzip);
#include <string>
#include <vector>

using BenchCommandMain = int (*)(const std::vector<std::string>& arguments);

struct BenchCommandRegistration {
    BenchCommandRegistration(const char* name, const char* arguments, const char* summary, BenchCommandMain run);
};
