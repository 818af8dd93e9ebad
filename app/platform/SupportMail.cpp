/*
 * Builds one mailto address and hands it to the platform's opener. The fixed texts and the device
 * facts are joined first, then escaped as a whole, so line breaks and Korean text survive inside
 * the address.
 */
#include "platform/SupportMail.h"

#include "core/ApplicationConstants.h"
#include "core/Constants.h"
#include "core/DalboVx.h"

#include "engine/net/Url.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/UrlOpener.h"

namespace {

constexpr const char* kSubject = "[달보전화]";
constexpr const char* kBodyIntroduction =
    "내용 : \n1. 아래 양식에 따라 고객 정보와 달보전화에 대해 문의하실 내용을 기재해주세요. \n\n * 이름(필수) : \n"
    " * 연락 가능한 전화번호(필수) : \n * 문의 내용 : \n\n\n\n2. 사용중인 단말의 정보를 고객센터로 전달합니다. 내용은 "
    "별도로 수집되지 않으며 문의하신 내용의 확인을 위해서만 활용됩니다. (삭제하지 말고 그대로 보내주세요.)\n\n"
    "[Device Info]\nModel : ";

// The user code the server gave in its last version answer ("" before any).
std::string UserCode() {
    // With no root object or no version answer yet the code is empty, and the mail still opens
    // with a blank user ID.
    const DalboVx* root = DalboVx::FindInstance();
    const VxNetwork::VersionInfoResult* record = root ? root->VersionInfo() : nullptr;
    return record ? record->dcode : "";
}

}  // namespace

namespace SupportMail {

void SendEmail() {
    const std::string receiver = Constants::_mailReceiver();
    const std::string subject = SetEscapeURL(kSubject);
    // The introduction ends in "Model : ", so the device model has to be the first piece appended.
    const std::string body = SetEscapeURL(std::string(kBodyIntroduction) + engine::DeviceModel() +
                                          "\nSystem Version : " + engine::OperatingSystem() +
                                          "\nApp Version : " + ApplicationConstants::GetVersion() +
                                          "\nUser ID : " + UserCode());
    // The separators "?", "=" and "&" are added after escaping; escaped with the rest they would
    // become part of the text.
    engine::OpenURL("mailto:" + receiver + "?subject=" + subject + "&body=" + body);
}

std::string SetEscapeURL(std::string_view url) { return engine::net::EscapeComponent(url); }

}  // namespace SupportMail
