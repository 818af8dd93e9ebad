#pragma once
// VxFunction: the application's small services under the one name the screens call them by.
// Each job lives with its subsystem, where its rules are written; these are forwards to it:
// - save files: persist/SaveFiles.h
// - the network probe: network/NetworkProbe.h
// - the support mail: platform/SupportMail.h
// - pictures from files: assets/SpriteFiles.h
// - fitting a video surface to the screen: ui/ImageLayout.h
// - folder copy and delete: assets/Folders.h
// - the popups: ui/Popups.h
// List conversion and quitting are small enough to live here. All run on the caller's thread;
// the network probe and the folder copy block it.
#include "assets/Folders.h"
#include "network/NetworkProbe.h"
#include "persist/SaveFiles.h"
#include "ui/PopupButtonState.h"
#include "ui/Popups.h"

#include "engine/render/Sprite.h"

#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class RectTransform;
class Texture;
}  // namespace engine

class VxFunction {
public:
    template <class T>
    static void SaveData(std::string_view fileName, const T& data) {
        SaveFiles::SaveData(fileName, data);
    }
    template <class T>
    static std::optional<T> LoadData(std::string_view fileName, bool& loadSuccess) {
        return SaveFiles::LoadData<T>(fileName, loadSuccess);
    }

    static bool IsConnectedNetwork();
    static std::string GetHtmlFromUri(const std::string& resource);
    static constexpr std::size_t kHtmlBlockLength = VxNetwork::kHtmlBlockLength;

    // The arguments are not used: the support mail has a fixed address, subject and body.
    static void SendEmail(const std::string& subject, const std::string& body, const std::string& receiver);
    static std::string SetEscapeURL(std::string_view url);

    static std::shared_ptr<engine::Texture> LoadTexture(const std::string& FilePath);
    static std::shared_ptr<engine::Sprite> LoadNewSprite(const std::string& FilePath, float PixelsPerUnit,
                                                         engine::SpriteMeshType spriteType);

    static void StretchImageFullScreen(engine::RectTransform& rawImage, const engine::RectTransform& parent,
                                       int rotAngle);

    using CopyWait = Folders::CopyWait;
    static constexpr std::chrono::milliseconds kCopyWait = Folders::kCopyWait;
    static void CopyFolderRecursive(const std::string& source, const std::string& target);
    static void CopyFolderRecursive(const std::string& source, const std::string& target, const CopyWait& wait);
    static void DeleteFolderRecursive(const std::string& baseDir);

    // Each element cast to T, in order; an empty element becomes T{} (an empty pointer).
    // Throws std::bad_any_cast for an element of another type.
    template <class T>
    static std::vector<T> ToList(const std::vector<std::any>& arrayList) {
        std::vector<T> list;
        list.reserve(arrayList.size());
        for (const std::any& element : arrayList) list.push_back(element.has_value() ? std::any_cast<T>(element) : T{});
        return list;
    }

    // Asks the host to end the application.
    static void AppQuit();

    using PopupCallback = Popups::PopupCallback;
    static PopupCommon* ShowMessagePopup(engine::GameObject* parent, const std::string& title,
                                         const std::string& message, PopupCallback confirmEvent,
                                         PopupCallback cancelEvent, int buttonNum,
                                         const std::string& confirmBtnText = "", const std::string& cancelBtnText = "");
    static PopupMainCommon* ShowCommonPopup(engine::GameObject* parent, const std::string& title,
                                            const std::string& message, PopupCallback confirmEvent,
                                            PopupCallback cancelEvent, int buttonNum,
                                            ConfirmBtnState confirmBtnState = ConfirmBtnState::NORMAL,
                                            CancelBtnState cancelBtnState = CancelBtnState::NORMAL);
};
