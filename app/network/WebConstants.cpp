/*
 * Reads the server address from the settings and lets a file-local override replace the default
 * time-out.
 */
#include "network/WebConstants.h"

#include "core/AppSettings.h"

namespace VxNetwork {
namespace {
int testTimeoutSeconds = 0;
}  // namespace

const std::string& WebConstants::GATE_DOMAIN() { return AppSettings::Get(AppSettings::kServerBaseUrl); }

int WebConstants::RequestTimeout() { return testTimeoutSeconds > 0 ? testTimeoutSeconds : MAX_TIMEOUT; }

// Negative values count as 0 too.
void WebConstants::SetRequestTimeoutForTesting(int seconds) { testTimeoutSeconds = seconds > 0 ? seconds : 0; }

}  // namespace VxNetwork
