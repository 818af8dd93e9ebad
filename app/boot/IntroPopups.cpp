// IntroManager: the boot's popups. Each one leaves the boot somewhere defined: trying again,
// quitting, going on, or (a forced update) the same question again, never an empty screen.
#include "boot/IntroManager.h"

#include "core/Constants.h"
#include "core/VxFunction.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

using PopupCallback = VxFunction::PopupCallback;

}  // namespace

PopupCallback IntroManager::Then(Step step) {
    return engine::Bind(engine::Handle<IntroManager>(this), std::move(step));
}

void IntroManager::ShowNoNetworkPopup() {
    const bool shown = VxFunction::ShowMessagePopup(
        _popupObject.Get(), Constants::_networkTitle, Constants::_networkDisconnect,
        Then([](IntroManager& self) { self.StartIntroRoutine(); }), [] { VxFunction::AppQuit(); }, 2,
        Constants::_retry, Constants::_applicationQuitTitle);
    if (!shown) VxFunction::AppQuit();
}

void IntroManager::ShowRetryPopup(Step retry) {
    const bool shown = VxFunction::ShowMessagePopup(_popupObject.Get(), Constants::_networkErrorTitle,
                                                    Constants::_noNetwork, Then(std::move(retry)),
                                                    [] { VxFunction::AppQuit(); }, 2, Constants::_retry,
                                                    Constants::_applicationQuitTitle);
    if (!shown) VxFunction::AppQuit();
}

void IntroManager::ShowUpdatePopup(bool forced) {
    // Opening the store leaves the question on screen: the user may come back without updating.
    const PopupCallback update = Then([forced](IntroManager& self) {
        self.UpdateClient();
        self.ShowUpdatePopup(forced);
    });
    const PopupCallback later = forced ? Then([](IntroManager& self) { self.ShowUpdatePopup(true); })
                                       : Then([](IntroManager& self) { self.ChangeStep(IntroStep::Agreement); });
    const bool shown = VxFunction::ShowCommonPopup(_popupObject.Get(), Constants::_updateTitle,
                                                   forced ? Constants::_updateForceMessage : Constants::_updateMessage,
                                                   update, later, forced ? 1 : 2);
    if (!shown && !forced) ChangeStep(IntroStep::Agreement);
}

void IntroManager::ShowCameraRefusedPopup(Step then) {
    const PopupCallback next = Then(std::move(then));
    if (!VxFunction::ShowMessagePopup(_popupObject.Get(), Constants::_permissionTitle,
                                      Constants::_permissionCameraMessage, next, next, 1))
        next();
}
