// The item's loading for playback (a call's object and background from their bundles, a song's
// registration with the video player), its placing in the scene, playing and release.
#include "catalog/Character.h"

#include "assets/ResourceManager.h"
#include "call/CameraManager.h"
#include "call/DalboContentsInfo.h"
#include "call/OrbiPlayerManager.h"
#include "call/VideoPlayerManager.h"
#include "core/Build.h"

#include "engine/core/Log.h"

#include <random>
#include <utility>

namespace {

// Loaded for an item that is gone meanwhile: nobody is left to hold it.
void Discard(engine::GameObject* object) {
    if (object) engine::Destroy(object);
}

// Both ends are included, so 5 gives 1 to 5; randomMax must be at least 1. The generator is seeded
// once and then shared by all calls.
int RandomBackgroundNumber(int randomMax) {
    static std::mt19937 random(std::random_device{}());
    return std::uniform_int_distribution<int>(1, randomMax)(random);
}

// A scene object of a downloaded bundle (instantiated, as a template), kept across scene loads.
void LoadTemplate(const std::string& assetPath, std::function<void(engine::GameObject*)> callback) {
    ResourceManager::Instance().LoadResourceAsync<engine::GameObject>(KrResourceType::Template, assetPath,
                                                                      std::move(callback), {.keepAcrossScenes = true});
}

}  // namespace

Character::Playback& Character::PlaybackState() {
    if (!_playback) _playback = std::make_unique<Playback>();
    return *_playback;
}

bool Character::StartLoading(CharacterAsyncLoadDelegate callback) {
    if (_startLoading) return false;
    Release();
    Playback& playback = PlaybackState();
    playback._loadingCallback = std::move(callback);
    _startLoading = true;
    const std::string assetPath = AssetPath();
    engine::log::Info("Character StartLoading: {0}, {1}", assetPath, _requestId);

    if (_type == CategoryType::SONG) {
        VideoPlayerManager& player = VideoPlayerManager::Instance();
        player.RegisterObserver(this);
        playback._videoPlayer = &player;
        OnLoading(true);
        return true;
    }

    const engine::AliveWatch alive = playback._alive.Watch();
    LoadTemplate(assetPath, [this, alive](engine::GameObject* character) {
        if (!alive) return Discard(character);
        _playback->_character = character;
        engine::log::Info("Character character: {0}", character != nullptr);
        LoadBackground([this, alive](engine::GameObject* background) {
            if (!alive) return Discard(background);
            engine::GameObject* loaded = CharacterObject();
            _playback->_background = background;
            if (loaded) loaded->SetActive(false);
            if (background) background->SetActive(false);
            OnLoading(loaded && background);
        });
    });
    return true;
}

// Without a character, or without DalboContentsInfo on it, the callback gets null at once, which
// StartLoading turns into a failed load.
void Character::LoadBackground(std::function<void(engine::GameObject* background)> callback) {
    engine::GameObject* character = CharacterObject();
    const DalboContentsInfo* info = character ? character->GetComponent<DalboContentsInfo>() : nullptr;
    if (!info) {
        if (callback) callback(nullptr);
        return;
    }
    // Only a maximum above 1 is drawn at random: 1 gives 1, 0 gives 0, and 4 gives one of 1 to 4.
    // The number becomes the last part of the path.
    const int number = info->_randomMax <= 1 ? info->_randomMax : RandomBackgroundNumber(info->_randomMax);
    const std::string path =
        std::string(Build::_characterBackgroundBasePath) + info->_backgroundName + "/" + std::to_string(number);
    engine::log::Info("Character StartLoading Background: {0}", path);
    LoadTemplate(path, [callback = std::move(callback)](engine::GameObject* background) {
        engine::log::Info("Character background: {0}", background != nullptr);
        if (callback) callback(background);
    });
}

// The loading flag is cleared before the callback runs, so the callback may start another load.
// Play also comes here for songs; if the loading callback has been used up by then, only the flag
// is cleared.
void Character::OnLoading(bool success) {
    _startLoading = false;
    if (!_playback || !_playback->_loadingCallback) return;
    engine::log::Info("Character Download: {0}, {1}", success, Id());
    const std::string id = Id();
    // Emptied before the call, so the callback is heard once and one stored during the call is not
    // overwritten.
    std::exchange(_playback->_loadingCallback, nullptr)(this, success, id);
}

// Hangs the loaded objects under the given parents; a missing parent or object is skipped.
void Character::SetAttach(engine::Transform* characterParent, engine::Transform* backgroundParent) {
    CameraManager::Instance().Reset();
    if (characterParent) {
        // The parent stands at its local origin while the character is attached and moves to z =
        // 10 afterwards. Keep the attaching between the two moves.
        characterParent->SetLocalPosition({0, 0, 0});
        if (engine::GameObject* character = CharacterObject())
            character->SetParent(&characterParent->GetGameObject());
        characterParent->SetLocalPosition({0, 0, 10});
    }
    if (backgroundParent)
        if (engine::GameObject* background = BackgroundObject())
            background->SetParent(&backgroundParent->GetGameObject());
}

void Character::Play(CharacterEndPlaying endCallback) {
    Playback& playback = PlaybackState();
    playback._endCallback = std::move(endCallback);
    const engine::AliveWatch alive = playback._alive.Watch();
    if (_type == CategoryType::SONG) {
        OrbiPlayerManager::Instance().PlayContents(
            FilePath(),
            [this, alive](bool success) {
                if (alive) OnLoading(success);
            },
            [this, alive](bool success) {
                if (alive) OnEndPlaying(success);
            });
    } else if (CharacterObject()) {
        CameraManager::Instance().PlayContents(*this, [this, alive](bool success) {
            if (alive) OnEndPlaying(success);
        });
    } else if (playback._endCallback) {
        std::exchange(playback._endCallback, nullptr)(this);
    }
}

// Assets are freed with their last user, so there is no separate unloading of unused assets
// after playing or releasing.
void Character::OnEndPlaying(bool) {
    // Success and failure end the playing alike. The stored callback is emptied first, so a second
    // end signal does nothing and the callback may call Play again.
    if (_playback && _playback->_endCallback) std::exchange(_playback->_endCallback, nullptr)(this);
}

// Can be called with nothing loaded, as StartLoading does before a first load. The playback state
// itself stays, and with it the stored callbacks.
void Character::Release() {
    if (_type == CategoryType::SONG) VideoPlayerManager::Instance().Release();
    if (_playback) {
        // The object is destroyed before its handle is emptied, since the handle is the way to
        // reach it.
        Discard(_playback->_character.Get());
        _playback->_character.Reset();
        Discard(_playback->_background.Get());
        _playback->_background.Reset();
    }
    CameraManager::Instance().StopContents();
}
