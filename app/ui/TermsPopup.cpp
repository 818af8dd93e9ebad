#include "ui/TermsPopup.h"

#include "boot/AgreementText.h"
#include "core/DalboVx.h"
#include "network/C2SPacket.h"
#include "network/JsonResponse.h"
#include "network/WebRequestState.h"
#include "network/models/AgreementInfo.h"
#include "ui/ClickSound.h"
#include "ui/PopupAnimation.h"
#include "ui/UiTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
template <class T>
void Describe(engine::TypeBuilder<T>& type) {
    type.Operation("ClickClose", &T::ClickClose)
        .Operation("PopupAnimationEnd", &T::PopupAnimationEnd)
        .Field("anim", &T::anim)
        .Field("parent", &T::parent)
        .Field("scrollContent", &T::scrollContent);
}
const engine::ComponentRegistration<PopupTerms, BaseUI> kPopupTerms("PopupTerms", [](auto& type) { Describe(type); });
const engine::ComponentRegistration<PopupPrivacy, BaseUI> kPopupPrivacy("PopupPrivacy", [](auto& type) { Describe(type); });
}  // namespace

void TermsPopup::Awake() { VxNetwork::WebManager::Instance().RegisterObserver(this); }

void TermsPopup::OnDestroy() {
    if (VxNetwork::WebManager::HasInstance()) VxNetwork::WebManager::Instance().UnregisterObserver(this);
}

void TermsPopup::Start() {
    DalboVx::Instance().AddViews(GetGameObject());
    PopupAnimation::Open(anim.Get());
    if (protocol_ == VxNetwork::C2S::C_PRIVACY) VxNetwork::C2SPacket::SendRequest_Privacy();
    else VxNetwork::C2SPacket::SendRequest_Agreement();
}

void TermsPopup::WebResponseHandler(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result) {
    if (!result.response) return;
    engine::log::Info("WebResponseHandler status: {0}, response: {1}", VxNetwork::ToString(statusCode), result.response->Text());
    if (statusCode != VxNetwork::WebStatusCode::OK) {
        engine::log::Error("web response handler is failed:{0}", VxNetwork::ToString(result.response->seqId));
        return;
    }
    if (result.response->seqId != protocol_) return;
    const auto& answer = static_cast<VxNetwork::JsonResponse<VxNetwork::AgreementInfo>&>(result);
    if (!answer.result.result) return;
    engine::GameObject* label = UiTemplates::Instantiate(kTextTemplate, scrollContent.Get());
    if (!label) return;
    if (auto* text = label->GetComponent<engine::Text>()) text->text = UnescapeAgreementText(answer.result.result->body);
}

void TermsPopup::ClickClose() {
    isBackClick = true;
    engine::log::Info("ClickBackBtn!!!");
    const bool animated = PopupAnimation::Close(anim.Get());
    ClickSound::Play();
    if (!animated) PopupAnimationEnd();
}

void TermsPopup::Release() {
    if (MarkRelease()) ClickClose();
}

void TermsPopup::PopupAnimationEnd() {
    if (!isBackClick) return;
    if (DalboVx* root = DalboVx::FindInstance()) root->RemoveView(GetGameObject());
    engine::Destroy(parent ? parent.Get() : &GetGameObject());
}
