/*
 * Binds each test protocol id to a response class through namespace-scope objects; BrokenResponse
 * throws from Read so that tests can reach the failure path.
 */
#include "WebTestFixture.h"

#include "network/WebPacketRegistry.h"

#include <stdexcept>

namespace webtest {
namespace {

struct BrokenResponse : TestResponse {
    void Read(const std::shared_ptr<WebRequestState>&) override { throw std::runtime_error("broken body"); }
};

const WebPacketRegistration<TestResponse> kTestRegistration(kTestProtocol);
const WebPacketRegistration<BrokenResponse> kBrokenRegistration(kBrokenProtocol);

}  // namespace
}  // namespace webtest
