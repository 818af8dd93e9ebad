#pragma once
// Whether the request layer will send a download to `url` (an absolute http or https address);
// an address it would refuse is logged here. The boot counts on every request it sends being
// answered, so it sends none that would be refused without an answer.
#include <string_view>

bool IsUsableAddress(std::string_view url);
