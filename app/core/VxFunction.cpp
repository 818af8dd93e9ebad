/*
 * Passes each call on to the code that does the work and hands any result back unchanged. No state
 * is kept here and nothing is checked on the way, so failures and edge cases are decided by the
 * called side. A change in behaviour belongs there, where it also reaches callers that do not come
 * through this class.
 */
#include "core/VxFunction.h"

#include "assets/SpriteFiles.h"
#include "platform/SupportMail.h"
#include "ui/ImageLayout.h"

#include "engine/core/Engine.h"

bool VxFunction::IsConnectedNetwork() { return VxNetwork::IsConnectedNetwork(); }

std::string VxFunction::GetHtmlFromUri(const std::string& resource) { return VxNetwork::GetHtmlFromUri(resource); }

void VxFunction::SendEmail(const std::string& /*subject*/, const std::string& /*body*/,
                           const std::string& /*receiver*/) {
    SupportMail::SendEmail();
}

// Shares the support mail's escaping, so changing that escaping also changes what callers of this
// function get.
std::string VxFunction::SetEscapeURL(std::string_view url) { return SupportMail::SetEscapeURL(url); }

std::shared_ptr<engine::Texture> VxFunction::LoadTexture(const std::string& FilePath) {
    return SpriteFiles::LoadTexture(FilePath);
}

std::shared_ptr<engine::Sprite> VxFunction::LoadNewSprite(const std::string& FilePath, float PixelsPerUnit,
                                                          engine::SpriteMeshType spriteType) {
    return SpriteFiles::LoadNewSprite(FilePath, PixelsPerUnit, spriteType);
}

// Only `rawImage` can be altered through this call; `parent` is passed on as const.
void VxFunction::StretchImageFullScreen(engine::RectTransform& rawImage, const engine::RectTransform& parent,
                                        int rotAngle) {
    ImageLayout::StretchImageFullScreen(rawImage, parent, rotAngle);
}

void VxFunction::CopyFolderRecursive(const std::string& source, const std::string& target) {
    Folders::CopyFolderRecursive(source, target);
}

// `wait` is handed on by reference without a copy, so the caller's object must last until the call
// returns.
void VxFunction::CopyFolderRecursive(const std::string& source, const std::string& target, const CopyWait& wait) {
    Folders::CopyFolderRecursive(source, target, wait);
}

void VxFunction::DeleteFolderRecursive(const std::string& baseDir) { Folders::DeleteFolderRecursive(baseDir); }

// The request goes straight to the current engine; nothing is saved or released here first.
void VxFunction::AppQuit() { engine::Engine::Current().RequestQuit(); }

PopupCommon* VxFunction::ShowMessagePopup(engine::GameObject* parent, const std::string& title,
                                          const std::string& message, PopupCallback confirmEvent,
                                          PopupCallback cancelEvent, int buttonNum, const std::string& confirmBtnText,
                                          const std::string& cancelBtnText) {
    // Both callbacks were taken by value and are moved on, which spares a second copy of their
    // captures; neither parameter may be used after this call.
    return Popups::ShowMessagePopup(parent, title, message, std::move(confirmEvent), std::move(cancelEvent), buttonNum,
                                    confirmBtnText, cancelBtnText);
}

PopupMainCommon* VxFunction::ShowCommonPopup(engine::GameObject* parent, const std::string& title,
                                             const std::string& message, PopupCallback confirmEvent,
                                             PopupCallback cancelEvent, int buttonNum, ConfirmBtnState confirmBtnState,
                                             CancelBtnState cancelBtnState) {
    return Popups::ShowCommonPopup(parent, title, message, std::move(confirmEvent), std::move(cancelEvent), buttonNum,
                                   confirmBtnState, cancelBtnState);
}
