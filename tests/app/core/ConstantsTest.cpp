#include "core/Constants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The table mixes real line breaks with a template that stores the escape characters.
TEST(Constants, LineBreaksAreRealExceptInTheMailTemplate) {
    const std::string mailBody = Constants::_mailBody;
    EXPECT_EQ(mailBody.find('\n'), std::string::npos);
    EXPECT_EQ(mailBody.substr(mailBody.size() - 3), " \\n");
    EXPECT_EQ(std::string(Constants::_updateMessage), "새로운 업데이트 버전이 있습니다.\n업데이트할까요?");
    EXPECT_EQ(std::string(Constants::_networkDisconnect).find("\\n"), std::string::npos);
}

}  // namespace
