#pragma once
// The application's static utilities. Save files: whole-file save and load of one object
// graph (MS-NRBF) under the data directory; T is one of VxNetwork::VersionInfoResult,
// std::vector<VxNetwork::CharacterData>, std::vector<VxNetwork::CategoryData> and
// VxLocalNotification::NotificationTable. Main thread only.
//
// The other utilities (app/platform/VxFunction*.cpp) run on the caller's thread; the network
// probe and the folder copy block it.
#include "ui/PopupButtonState.h"

#include "engine/render/Sprite.h"

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Texture;
}  // namespace engine
class PopupCommon;
class PopupMainCommon;

class VxFunction {
public:
    // Writes `data` to `fileName` ("save/appData", resolved in the data directory), replacing
    // the file whole; creates the folder. Throws engine::FileError when it cannot be written
    // (the old file then stays as it was).
    template <class T>
    static void SaveData(std::string_view fileName, const T& data);

    // Reads `fileName` back. No file: loadSuccess false and nothing. A file that cannot be
    // decoded into a T (damaged, truncated, empty, another root type) is logged, moved aside
    // to "<name>.corrupt" and answered like a missing one, so start-up goes on. Throws
    // engine::FileError when an existing file cannot be read at all.
    template <class T>
    static std::optional<T> LoadData(std::string_view fileName, bool& loadSuccess);

    // Whether the probe page (AppSettings::ProbeUrl) answers within 5 seconds; never throws. Logs
    // "IsConnectedNetwork false" when it does not.
    static bool IsConnectedNetwork();
    // A GET of `resource` on this thread. Status 200 to 298: the answer's first block, always
    // kHtmlBlockLength characters (the body's first ones, the rest NUL characters), so even an
    // empty body reads as non-empty. Any other status, or any failure: "".
    static std::string GetHtmlFromUri(const std::string& resource);
    static constexpr std::size_t kHtmlBlockLength = 80;

    // Opens the support mail (setting "support.mail") in the mail program, with the fixed
    // subject and a body that carries the device model, the system version, the application
    // version and the user code of the last version answer. The arguments are not used.
    static void SendEmail(const std::string& subject, const std::string& body, const std::string& receiver);
    // Percent-encodes every byte of `url` but letters, digits and "-._~" (engine::net::
    // EscapeComponent): a space is "%20", never "+", which mail programs read literally.
    static std::string SetEscapeURL(std::string_view url);

    // The PNG or JPEG picture in the file; none when there is no such file or it is no such
    // picture. Throws engine::FileError when an existing file cannot be read.
    static std::shared_ptr<engine::Texture> LoadTexture(const std::string& FilePath);
    // A sprite over the whole picture of the file, pivot at its lower-left corner; none when
    // LoadTexture gives none.
    static std::shared_ptr<engine::Sprite> LoadNewSprite(const std::string& FilePath, float PixelsPerUnit,
                                                         engine::SpriteMeshType spriteType);

    // Turns the video surface `rawImage` to `rotAngle` degrees and, at a quarter turn, lays it
    // out so that it covers `parent` with its sides swapped; upright (0 or 180) it fills the
    // parent. At any other angle only the rotation changes.
    static void StretchImageFullScreen(engine::RectTransform& rawImage, const engine::RectTransform& parent,
                                       int rotAngle);

    // Pauses the copy before each file and each folder.
    using CopyWait = std::function<void(std::chrono::milliseconds)>;
    static constexpr std::chrono::milliseconds kCopyWait{50};
    // Copies the folder `source` into `target` (created; files overwritten), waiting kCopyWait
    // on this thread before each file and each subfolder. A subfolder that is a symbolic link
    // is not followed (logged). File-system errors are thrown.
    static void CopyFolderRecursive(const std::string& source, const std::string& target);
    // The same, waiting with `wait` (tests).
    static void CopyFolderRecursive(const std::string& source, const std::string& target, const CopyWait& wait);
    // Deletes `baseDir` with everything in it, read-only files and folders included; symbolic
    // links are removed, never followed. File-system errors are thrown.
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

    // Popups (app/ui/VxFunctionPopup.cpp), main thread only. Each places a new popup from its
    // template under `parent` (keeping the template's layout; nullptr: a root of the active
    // scene) and answers it, or nullptr (logged) when the template does not load. The callbacks
    // run once, after the popup's closing animation; an empty one is skipped.
    using PopupCallback = std::function<void()>;
    // The message popup "UI/Popup/PopupCommon". `buttonNum` 1 or less: confirm only; 2 or
    // more: confirm and cancel. Empty button texts read "확인" and "취소".
    static PopupCommon* ShowMessagePopup(engine::GameObject* parent, const std::string& title,
                                         const std::string& message, PopupCallback confirmEvent,
                                         PopupCallback cancelEvent, int buttonNum,
                                         const std::string& confirmBtnText = "", const std::string& cancelBtnText = "");
    // The main popup "UI/Popup/PopupMainCommon" with the chosen look of each side.
    static PopupMainCommon* ShowCommonPopup(engine::GameObject* parent, const std::string& title,
                                            const std::string& message, PopupCallback confirmEvent,
                                            PopupCallback cancelEvent, int buttonNum,
                                            ConfirmBtnState confirmBtnState = ConfirmBtnState::NORMAL,
                                            CancelBtnState cancelBtnState = CancelBtnState::NORMAL);
};
