#pragma once
// The parents' area on the test world: a small catalogue (two call categories, one song
// category) of which the chosen contents are on the device, the settings page opened as the
// gate opens it, and finders for what the pages show.
#include "support/UiTestEnvironment.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "network/models/ContentsInfo.h"
#include "persist/SaveManager.h"
#include "ui/PopupCommon.h"
#include "ui/Setting.h"

#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPass.h"

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

class ParentsAreaTestEnvironment : public UiTestEnvironment {
protected:
    ParentsAreaTestEnvironment() { SaveManager::GeneratorId::SeedForTesting(20240314); }
    ~ParentsAreaTestEnvironment() override { CharacterManager::DestroyInstance(); }

    static VxNetwork::Content Content(const std::string& id) {
        VxNetwork::Content content;
        content.id = id;
        content.name = id + " 통화";
        content.file = "http://127.0.0.1:1/packages/" + id + ".zip";
        content.fileVersion = 1;
        return content;
    }
    static VxNetwork::Category Category(const std::string& id, const std::string& type, std::vector<std::string> contents) {
        VxNetwork::Category category;
        category.id = id;
        category.name = id + " 모음";
        category.type = type;
        category.contents = std::move(contents);
        return category;
    }
    // Calls "call_a", "call_b" (category "animals") and "call_c" ("friends"), song "song_a";
    // the listed ones are on the device.
    void Catalogue(const std::set<std::string>& downloaded) {
        CharacterManager& catalogue = CharacterManager::Instance();
        catalogue.SetContentsInfo({{Content("call_a"), Content("call_b"), Content("call_c")},
                                   {Category("animals", "CALL", {"call_a", "call_b"}), Category("friends", "CALL", {"call_c"})}});
        catalogue.SetSongsInfo({{Content("song_a")}, {Category("songs", "SONG", {"song_a"})}});
        catalogue.SetCategoryContents();
        for (const std::string& id : downloaded) MarkDownloaded(id);
    }
    static Character* Find(const std::string& id) {
        for (const char* category : {"animals", "friends", "songs"})
            if (Character* found = CharacterManager::Instance().GetCharacter(category, id)) return found;
        return nullptr;
    }
    static void MarkDownloaded(const std::string& id) {
        Character* content = Find(id);
        ASSERT_NE(content, nullptr) << id;
        content->SetNeedDownloadContents(false);
        const std::filesystem::path file = content->FilePath();
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "package";
    }

    // A 1080 x 2400 phone with a 90-pixel notch at the top, as the reference pictures use.
    void UsePhoneWithNotch() {
        screen.SetSize(1080, 2400);
        screen.SetSafeAreaInsets({0, 90, 0, 0});
        Frame();
    }
    // With DALBO_SCREENSHOT_DIR set, the screen as drawn now goes to DIR/`name`.png (to look at).
    void KeepPicture(const std::string& name) {
        const char* folder = std::getenv("DALBO_SCREENSHOT_DIR");
        if (!folder) return;
        engine::DrawList list;
        engine::DrawUi(list);
        engine::PixelCanvas picture(screen.Width(), screen.Height());
        engine::Renderer().Draw(list, picture);
        std::string error;
        EXPECT_TRUE(picture.ToScreenshot().SavePng(std::filesystem::path(folder) / (name + ".png"), error)) << error;
    }

    Setting& OpenSetting() {
        Setting* page = Setting::Open(mainCanvas);
        if (!page) throw std::runtime_error("the settings page did not open");
        Frame();
        return *page;
    }
    // The topmost open message popup's text, or "" when none is open.
    static std::string PopupMessage() {
        std::string message;
        for (const auto& view : DalboVx::Instance().GetViews())
            if (view)
                if (auto* popup = view->GetComponent<PopupCommon>(); popup && popup->messageText) message = popup->messageText->text;
        return message;
    }
    static std::string TextOf(const engine::GameObject& object) {
        const auto* text = object.GetComponent<engine::Text>();
        return text ? text->text : "";
    }
    // A reservation stored straight in the store.
    // Each a second after the one before, so that the list's order is the order made.
    VxLocalNotification::NotificationData Reserve(const std::string& contentsId, std::vector<VxLocalNotification::DayOfWeek> days,
                                                  bool am, int hour, int minute) {
        SetClock(LocalMillis(9, 0) + 1000 * ++reservations_);
        SaveManager::Instance().SaveNotification(nullptr, contentsId, contentsId + " 통화", days, am, hour, minute);
        return SaveManager::Instance().GetAllNotification().back();
    }

private:
    int reservations_ = 0;
};
