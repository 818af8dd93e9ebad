#pragma once
// The reference content server: serves a content tree over HTTP on threads of its own (see
// ContentRoutes.h for the routes). API answers get the base-address token replaced by the
// address the client used; files go out with their length (single byte ranges too). Every
// request is logged in one line: method, target, status, body bytes sent, milliseconds.
// Fault switches (FaultSwitches.h) can be changed while it serves.
//
// Starting it makes the process ignore SIGPIPE, so that a client that goes away in the middle
// of a body does not end the process.
#include "ContentTree.h"
#include "FaultSwitches.h"

#include <memory>
#include <string>

namespace contentserver {

class ContentServer {
public:
    explicit ContentServer(ContentTree tree);
    // Stops serving.
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Listens on host:port (port 0: a free port) and serves until Stop. false, with `error`
    // saying what to do, when it cannot listen (the port is taken, the address is not this
    // machine's) or was started before.
    bool Start(const std::string& host, int port, std::string& error);
    // Stops listening, cuts the transfers in progress and waits for the serving threads. Safe
    // to call more than once.
    void Stop();

    int Port() const;
    // "http://HOST:PORT" of the listening socket: the base address of answers to requests
    // without a usable Host header.
    std::string ListeningAddress() const;

    // From any thread; requests that arrive afterwards see the new switches.
    void SetFaults(FaultSwitches faults);
    FaultSwitches Faults() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace contentserver
