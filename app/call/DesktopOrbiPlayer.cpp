#include "call/DesktopOrbiPlayer.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

#include <limits>

namespace {
const engine::ComponentRegistration<DesktopOrbiPlayer, OrbiPlayerBase> kRegistration("DesktopOrbiPlayer");
}  // namespace

DesktopOrbiPlayer& DesktopOrbiPlayer::Instance() {
    if (auto* existing = dynamic_cast<DesktopOrbiPlayer*>(singleton.Get())) return *existing;
    engine::GameObject& object = engine::GameObject::Create("DesktopOrbiPlayer");
    engine::DontDestroyOnLoad(object);
    DesktopOrbiPlayer& player = object.AddComponent<DesktopOrbiPlayer>();
    singleton = &player;
    engine::log::Info("DesktopOrbiPlayer Instance!!!");
    return player;
}

// The picture is a canvas of its own over the whole screen, drawn after every other canvas but
// the song's controls.
void DesktopOrbiPlayer::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    engine::GameObject& screen = GetGameObject().CreateChild("Screen", engine::TransformKind::Rect);
    // One below the top, which is the song's controls.
    screen.AddComponent<engine::Canvas>().sortingOrder = std::numeric_limits<int>::max() - 1;
    auto& video = screen.AddComponent<engine::VideoPlayer>();
    auto& image = screen.AddComponent<engine::RawImage>();
    image.texture = video.Texture();
    image.raycastTarget = true;  // nothing under the song is touched
    screen.SetActive(false);
    _screen = &screen;
    _video = &video;
    const engine::Handle<DesktopOrbiPlayer> self(this);
    video.prepareCompleted.AddListener(engine::Bind(self, &DesktopOrbiPlayer::OnPrepared));
    video.endReached.AddListener(engine::Bind(self, &DesktopOrbiPlayer::OnEnded));
    video.errorReceived.AddListener(engine::Bind(self, &DesktopOrbiPlayer::OnError));
}

void DesktopOrbiPlayer::Init() {
    if (resultListener) return;
    resultListener = std::make_shared<OrbiPlayerResultListener>();
    _loadedHandler = resultListener->AddEventLoadedResult([this](const ResultOrbiLoadedEventArgs& args) { OnLoadedResult(args); });
    _resultHandler = resultListener->AddEventResult([this](const ResultOrbiEventArgs& args) { OnResult(args); });
    engine::log::Info("DesktopOrbiPlayer was created.");
}

void DesktopOrbiPlayer::PlayContents(const std::string& filePath) {
    engine::VideoPlayer* video = _video.Get();
    if (!resultListener || !video) {
        engine::log::Error("DesktopOrbiPlayer is not ready: call Init before PlayContents");
        return;
    }
    engine::log::Info("DesktopOrbiPlayer PlayContents: {0}", filePath);
    _loaded = false;
    _screen->SetActive(true);
    video->SetUrl(filePath);
    video->Play();
}

void DesktopOrbiPlayer::Stop() { Close(); }

void DesktopOrbiPlayer::Release() {
    if (!resultListener) return;
    resultListener->RemoveEventLoadedResult(_loadedHandler);
    resultListener->RemoveEventResult(_resultHandler);
    engine::log::Info("DesktopOrbiPlayer was released.");
}

void DesktopOrbiPlayer::OnPrepared() {
    _loaded = true;
    _reports.Post([listener = resultListener] { listener->onLoaded(true, ""); });
}

void DesktopOrbiPlayer::OnEnded() {
    Close();
    _reports.Post([listener = resultListener] { listener->onResult(true, ""); });
}

void DesktopOrbiPlayer::OnError(const std::string& message) {
    Close();
    if (_loaded)
        _reports.Post([listener = resultListener, message] { listener->onResult(false, message); });
    else
        _reports.Post([listener = resultListener, message] { listener->onLoaded(false, message); });
}

void DesktopOrbiPlayer::Close() {
    if (engine::VideoPlayer* video = _video.Get()) video->Stop();
    if (engine::GameObject* screen = _screen.Get()) screen->SetActive(false);
}
