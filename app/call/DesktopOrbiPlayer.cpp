/*
 * Plays one song at a time by handing its file to the shared VideoPlayerManager and observing it.
 * A small state, None to Loading to Playing, decides which of the video player's events belong to
 * the song. Loaded, ended and failed are posted to the report thread, which calls the result
 * listener; a stop only resets the state. Init has to come before PlayContents, because it creates
 * that listener.
 */
#include "call/DesktopOrbiPlayer.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <utility>

namespace {
const engine::ComponentRegistration<DesktopOrbiPlayer, OrbiPlayerBase> kRegistration("DesktopOrbiPlayer");
}  // namespace

DesktopOrbiPlayer& DesktopOrbiPlayer::Instance() {
    // The cast also gives null when the singleton holds another kind of player; a new object is
    // then made and takes the slot.
    if (auto* existing = dynamic_cast<DesktopOrbiPlayer*>(singleton.Get())) return *existing;
    engine::GameObject& object = engine::GameObject::Create("DesktopOrbiPlayer");
    engine::DontDestroyOnLoad(object);
    DesktopOrbiPlayer& player = object.AddComponent<DesktopOrbiPlayer>();
    singleton = &player;
    engine::log::Info("DesktopOrbiPlayer Instance!!!");
    return player;
}

void DesktopOrbiPlayer::Init() {
    // A second listener would lose the handler ids that Release needs, so a repeated call does
    // nothing.
    if (resultListener) return;
    resultListener = std::make_shared<OrbiPlayerResultListener>();
    _loadedHandler = resultListener->AddEventLoadedResult([this](const ResultOrbiLoadedEventArgs& args) { OnLoadedResult(args); });
    _resultHandler = resultListener->AddEventResult([this](const ResultOrbiEventArgs& args) { OnResult(args); });
    engine::log::Info("DesktopOrbiPlayer was created.");
}

void DesktopOrbiPlayer::PlayContents(const std::string& filePath) {
    if (!resultListener) {
        engine::log::Error("DesktopOrbiPlayer is not ready: call Init before PlayContents");
        return;
    }
    engine::log::Info("DesktopOrbiPlayer PlayContents: {0}", filePath);
    VideoPlayerManager& video = VideoPlayerManager::Instance();
    _video = &video;
    video.RegisterObserver(this);
    // The video player stops what it played before it starts this song: that stop is not ours.
    _song = Song::None;
    video.PlayVideo(filePath);
    _song = Song::Loading;
}

void DesktopOrbiPlayer::Stop() {
    // Cleared before StopVideo, so nothing signalled while stopping can count as the song's end.
    _song = Song::None;
    if (VideoPlayerManager* video = _video.Get()) video->StopVideo();
}

void DesktopOrbiPlayer::Release() {
    if (!resultListener) return;
    resultListener->RemoveEventLoadedResult(_loadedHandler);
    resultListener->RemoveEventResult(_resultHandler);
    engine::log::Info("DesktopOrbiPlayer was released.");
}

void DesktopOrbiPlayer::OnDestroy() {
    if (VideoPlayerManager* video = _video.Get()) video->UnregisterObserver(this);
}

void DesktopOrbiPlayer::VideoPlayerPlay() {
    // A further play event arrives in Playing and must not report loaded twice.
    if (_song != Song::Loading) return;
    _song = Song::Playing;
    // The lambda holds its own shared_ptr, so the listener lives until the report has run.
    _reports.Post([listener = resultListener] { listener->onLoaded(true, ""); });
}

void DesktopOrbiPlayer::VideoPlayerDone() {
    if (_song != Song::Playing) return;
    _song = Song::None;
    _reports.Post([listener = resultListener] { listener->onResult(true, ""); });
}

// Someone else stopped the video (another video took the player): the song is over for us, with
// no report, as after Stop.
void DesktopOrbiPlayer::VideoPlayerStop() { _song = Song::None; }

void DesktopOrbiPlayer::VideoPlayerError(const std::string& message) {
    // Saved and cleared before StopVideo, which may lead back into VideoPlayerStop. The saved
    // value picks the report: Loading means the load failed, Playing that the song broke off, None
    // that nothing is reported.
    const Song song = std::exchange(_song, Song::None);
    if (VideoPlayerManager* video = _video.Get()) video->StopVideo();
    if (song == Song::Playing)
        _reports.Post([listener = resultListener, message] { listener->onResult(false, message); });
    else if (song == Song::Loading)
        _reports.Post([listener = resultListener, message] { listener->onLoaded(false, message); });
}
