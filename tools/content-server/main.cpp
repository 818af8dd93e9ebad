// dalbo-content-server: serves a content tree over HTTP until Ctrl-C or SIGTERM.
#include "ContentServer.h"
#include "ServerOptions.h"

#include "engine/core/CommandLine.h"

#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// Both values are listed in ServerUsage, so scripts may rely on them.
constexpr int kExitNotATree = 3;
constexpr int kExitCannotListen = 4;

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace contentserver;
    const ParsedServerOptions parsed = ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.options.help) {
        std::cout << ServerUsage();
        return 0;
    }
    if (!parsed.error.empty()) return engine::ReportUsageError("dalbo-content-server", parsed.error);
    const ServerOptions& options = parsed.options;
    std::string error;
    std::optional<ContentTree> tree = ContentTree::Open(options.root, error);
    if (!tree) {
        std::cerr << "dalbo-content-server: " << error << "\n";
        return kExitNotATree;
    }

    // The serving threads inherit this mask, so the signals reach sigwait below only.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before Start, because a thread takes its mask when it is created. A signal
    // arriving between here and sigwait stays pending and is picked up there.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The tree is moved into the server, so it must not be used through the optional after this.
    ContentServer server(std::move(*tree));
    // Set before Start, so that the first request already meets the faults.
    server.SetFaults(options.faults);
    if (!server.Start(options.host, options.port, error)) {
        std::cerr << "dalbo-content-server: " << error << "\n";
        return kExitCannotListen;
    }
    if (!IsLoopback(options.host)) {
        std::cerr << "dalbo-content-server: listening on " << options.host
                  << ", which other machines may reach\n";
    }
    // std::endl flushes, so a program reading this through a pipe gets the address before main
    // blocks in sigwait.
    std::cout << "dalbo-content-server: serving " << options.root << " at " << server.ListeningAddress()
              << " (Ctrl-C stops)" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    std::cout << "dalbo-content-server: stopping" << std::endl;
    server.Stop();
    return 0;
}
