// dalbo-bench unzip ZIP DIR: one package through the application's unzip worker, as a
// downloaded content package goes. The worker deletes ZIP once it is unpacked.
#include "../BenchArguments.h"
#include "BenchCommand.h"

#include "network/BigFileTransfer.h"

#include <cstdio>
#include <future>
#include <utility>

namespace {

int RunUnzip(const std::vector<std::string>& arguments) {
    std::string zip, folder;
    engine::CommandLine line("unzip");
    line.Positional("ZIP", zip);
    line.Positional("DIR", folder);
    // A status that is present ends the command with that exit code before the transfer object is
    // touched.
    if (const auto status = ReadBenchArguments("dalbo-bench", "usage: dalbo-bench unzip ZIP DIR\n", line, arguments)) return *status;
    // The callback holds this by reference, so it has to outlive the job; a second set_value would
    // throw.
    std::promise<std::pair<bool, std::string>> completion;
    BigFileTransfer& transfer = BigFileTransfer::Instance();
    transfer.WriteAllBytesAsync(
        std::nullopt, zip, folder,
        [&](const std::string&, bool success, const std::string& message) { completion.set_value({success, message}); },
        nullptr);
    transfer.Run();
    // Blocks until the callback has reported, which keeps Release and DestroyInstance after the
    // job's result.
    const auto [success, message] = completion.get_future().get();
    transfer.Release();
    BigFileTransfer::DestroyInstance();
    if (success) return 0;
    // A failure without a message is reported as a cancellation.
    std::fprintf(stderr, "dalbo-bench unzip: %s\n", message.empty() ? "the job was cancelled" : message.c_str());
    return 1;
}

// Constructing this object is what adds the command to the table.
const BenchCommandRegistration kUnzip("unzip", "ZIP DIR", "unpack ZIP into DIR through the unzip worker (deletes ZIP)",
                                      RunUnzip);

}  // namespace
