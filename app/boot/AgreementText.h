#pragma once
// The terms and privacy texts arrive with their line breaks and tabs written as the two
// characters backslash and r, n or t; they are shown with the characters themselves.
#include <string>
#include <string_view>

std::string UnescapeAgreementText(std::string_view body);
