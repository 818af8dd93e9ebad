/*
 * Checks the support mail that the app opens as a mailto address. The escaping is tested first on
 * its own with a table of texts. The mail tests then send through a fake opener, undo the escaping
 * of the recorded address and compare the plain text, which includes the device details and the
 * user id taken from the stored version answer.
 */
#include "support/AppTestEnvironment.h"
#include "core/DalboVx.h"
#include "core/VxFunction.h"
#include "platform/SupportMail.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/FakeUrlOpener.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SetEscapeURLTest, EncodesAsAQueryButASpaceAsPercent20) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // Letters, digits and "-._~" stay as they are; everything else becomes upper-case hex, byte by
    // byte. One Korean letter takes three bytes in UTF-8, so 달 becomes "%EB%8B%AC".
    for (const Case& c : {
             Case{"a b", "a%20b"},
             Case{"a+b", "a%2Bb"},
             Case{"AZaz09-._~*", "AZaz09-._~%2A"},
             Case{"line\nnext", "line%0Anext"},
             Case{"[달보전화]", "%5B%EB%8B%AC%EB%B3%B4%EC%A0%84%ED%99%94%5D"},
             Case{"&=?#/:!'()%", "%26%3D%3F%23%2F%3A%21%27%28%29%25"},
             Case{"", ""},
         })
        EXPECT_EQ(SupportMail::SetEscapeURL(c.text), c.escaped) << c.text;
}

// The reverse of the escaping, to read the mail back.
std::string Unescape(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two more characters must follow the percent sign. For "%20" at the start, 0 + 2 < 3
        // holds; a cut-off "%2" at the end is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            plain += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step then moves past the last of them.
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

class SendEmailTest : public AppTestEnvironment {
protected:
    // The version answer is stored in this shared instance, so it is removed here and the next
    // test starts without a user id.
    ~SendEmailTest() override { DalboVx::DestroyInstance(); }

    engine::DesktopScreen screen;
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled{&screen};
    engine::FakeUrlOpener opener;
    engine::PlatformInstall<&engine::PlatformServices::urlOpener> openerInstalled{&opener};
    engine::FakeClock clock;
    engine::Engine engine{clock};
};

TEST_F(SendEmailTest, OpensTheSameSupportMailWhateverTheArguments) {
    VxNetwork::VersionInfoResult record;
    // This value must come back as the user id in the last line of the mail.
    record.dcode = "U-2024-77";
    DalboVx::Instance().SetAppVersionInfo(record);

    // The screens call it through the front, whose arguments are not used.
    VxFunction::SendEmail("", "", "");
    VxFunction::SendEmail("subject", "body", "someone@example.org");
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], opener.opened[1]);

    const std::string& url = opener.opened[0];
    const std::string prefix = "mailto:support@example.com?subject=%5B%EB%8B%AC%EB%B3%B4%EC%A0%84%ED%99%94%5D&body=";
    ASSERT_EQ(url.substr(0, prefix.size()), prefix);
    const std::string body = url.substr(prefix.size());
    // A plus sign would be shown as it is by mail programs, so spaces have to arrive as %20.
    EXPECT_EQ(body.find('+'), std::string::npos);
    EXPECT_EQ(body.find(' '), std::string::npos);
    // Escaping the decoded body again must give the same text, so no character that needs escaping
    // was left raw, such as an "&" that would end the body early.
    EXPECT_EQ(body, SupportMail::SetEscapeURL(Unescape(body)));
    EXPECT_EQ(Unescape(body),
              "내용 : \n1. 아래 양식에 따라 고객 정보와 달보전화에 대해 문의하실 내용을 기재해주세요. \n\n"
              " * 이름(필수) : \n * 연락 가능한 전화번호(필수) : \n * 문의 내용 : \n\n\n\n"
              "2. 사용중인 단말의 정보를 고객센터로 전달합니다. 내용은 별도로 수집되지 않으며 문의하신 내용의 확인을 "
              "위해서만 활용됩니다. (삭제하지 말고 그대로 보내주세요.)\n\n[Device Info]\nModel : " +
                  engine::DeviceModel() + "\nSystem Version : " + engine::OperatingSystem() +
                  "\nApp Version : 2.3.0\nUser ID : U-2024-77");
    // The comparison above would also pass if both details were empty, so they are checked
    // separately.
    EXPECT_FALSE(engine::DeviceModel().empty());
    EXPECT_FALSE(engine::OperatingSystem().empty());
}

TEST_F(SendEmailTest, BeforeAnyVersionAnswerTheUserIdIsEmpty) {
    SupportMail::SendEmail();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_TRUE(Unescape(opener.opened[0]).ends_with("\nUser ID : "));
}

}  // namespace
