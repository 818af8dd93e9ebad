#pragma once
// The terms page `PopupTerms` and the privacy page `PopupPrivacy`: each asks the server for its
// text when it opens and shows the answer's body ("\r", "\n", "\t" written as two characters
// become the characters) as a "TermsTxt" label in its scroll view. Both join the root's view
// stack, so the back key closes them. A failed request leaves the page empty after a log line.
// Main thread only.
#include "network/C2S.h"
#include "network/WebManager.h"
#include "ui/BaseUI.h"

#include "engine/scene/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class TermsPopup : public BaseUI, public VxNetwork::WebManager::WebObserver {
public:
    static constexpr const char* kTextTemplate = "UI/Setting/TermsTxt";

    void ClickClose();
    void PopupAnimationEnd();
    void Release() override;
    void WebResponseHandler(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result) override;

    bool isBackClick = false;
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> parent;
    engine::Handle<engine::GameObject> scrollContent;

protected:
    explicit TermsPopup(VxNetwork::C2S protocol) : protocol_(protocol) {}
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    VxNetwork::C2S protocol_;
};

class PopupTerms : public TermsPopup {
public:
    PopupTerms() : TermsPopup(VxNetwork::C2S::C_AGREEMENT) {}
};

class PopupPrivacy : public TermsPopup {
public:
    PopupPrivacy() : TermsPopup(VxNetwork::C2S::C_PRIVACY) {}
};
