// The terms and privacy pages: the server's body shown with its escapes turned into breaks, and
// the back key closing them from the view stack.
#include "support/UiTestEnvironment.h"
#include "network/JsonResponse.h"
#include "network/WebRequestState.h"
#include "ui/BaseUI.h"
#include "ui/TermsPopup.h"
#include "ui/UiTemplates.h"

#include "engine/ui/Text.h"

namespace {

// Fixture that builds answers by hand and gives them straight to the popup's handler, so the
// outcome does not depend on a server replying.
class TermsPopupTest : public UiTestEnvironment {
protected:
    ~TermsPopupTest() override { VxNetwork::WebManager::Release(); }
    // An answer carrying `body`, marked by `seqId` as the reply to that request. The popup uses
    // this mark to tell its own answer from another's.
    static VxNetwork::JsonResponse<VxNetwork::AgreementInfo> Answer(VxNetwork::C2S seqId, const std::string& body) {
        VxNetwork::JsonResponse<VxNetwork::AgreementInfo> answer;
        answer.response = std::make_shared<VxNetwork::WebRequestState>();
        answer.response->seqId = seqId;
        answer.result.result = VxNetwork::AgreementInfoResult{"terms", body};
        return answer;
    }
};

TEST_F(TermsPopupTest, TheBodyOfItsOwnAnswerIsShownWithItsEscapesAsBreaks) {
    // The two pages share one class and differ in the request they listen to, so the request one
    // page owns serves as the foreign one for the other.
    struct Case {
        const char* page;
        VxNetwork::C2S own, other;
    } cases[] = {{"PopupTerms", VxNetwork::C2S::C_AGREEMENT, VxNetwork::C2S::C_PRIVACY},
                 {"PopupPrivacy", VxNetwork::C2S::C_PRIVACY, VxNetwork::C2S::C_AGREEMENT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        TermsPopup* popup = UiTemplates::InstantiateWith<TermsPopup>(std::string("UI/Setting/") + c.page, mainCanvas);
        ASSERT_NE(popup, nullptr);
        Frame();
        EXPECT_EQ(OpenViews(), 1u) << "the page joins the view stack";
        auto other = Answer(c.other, "다른 글");
        popup->WebResponseHandler(VxNetwork::WebStatusCode::OK, other);
        EXPECT_EQ(popup->scrollContent->ChildCount(), 0u) << "another request's answer is not shown";
        auto failed = Answer(c.own, "x");
        // The request is the right one this time, but the status is an error, so the body must
        // still not appear.
        popup->WebResponseHandler(VxNetwork::WebStatusCode::ERROR, failed);
        EXPECT_EQ(popup->scrollContent->ChildCount(), 0u);
        // In the raw string the backslashes are real characters, as the server sends them. The
        // pairs \n, \t and \r become control characters; the unknown \x keeps its backslash.
        auto own = Answer(c.own, R"(제1조\n\t목적\r\n끝\x)");
        popup->WebResponseHandler(VxNetwork::WebStatusCode::OK, own);
        // Exactly one child also shows that the two refused answers left nothing behind.
        ASSERT_EQ(popup->scrollContent->ChildCount(), 1u);
        EXPECT_EQ(popup->scrollContent->GetChild(0)->GetComponent<engine::Text>()->text, "제1조\n\t목적\r\n끝\\x");
        engine::Handle<engine::GameObject> root(popup->GetGameObject());
        BaseUI::ReleaseTopView();
        RunFor(0.6);
        EXPECT_FALSE(root);
        EXPECT_EQ(OpenViews(), 0u);
    }
}

}  // namespace
