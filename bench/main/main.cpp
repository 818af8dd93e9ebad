// Main screen benchmark, headless, with the sample content kit's tree (two calls, one song)
// served on loopback by the content server and the application's own start-up, requests,
// downloads and scene "Main":
//  - a tap on a ready call until the first ringing frame is drawn (median of --rounds N, 10);
//  - the end of the 2-second ring until the first frame of the call scene is drawn (the call
//    loads while it rings);
//  - the main screen with a category of 200 contents, paged and scrolled every frame: the 99th
//    percentile frame time (engine frame, scene and UI passes, renderer) at 800 x 1280 and at
//    1080 x 2400;
//  - the peak memory of the session (the main screen, one call, one song) and the memory at rest
//    on the list afterwards.
// The engine runs on a stepped clock (1/60 s a frame); times are wall-clock. Ends with
// RESULT main tap_to_ring_ms=… ring_to_call_ms=… scroll_p99_800_ms=… scroll_p99_1080_ms=…
// rss_peak_mib=… rss_rest_mib=…
#include "../BenchArguments.h"
#include "support/TempDirectory.h"
#include "ContentKit.h"
#include "ContentServer.h"

#include "call/Main.h"
#include "call/MainScene.h"
#include "call/OrbiPlayerManager.h"
#include "catalog/Category.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/AppSettings.h"
#include "core/DalboVx.h"
#include "core/FileConstants.h"
#include "network/BigFileTransfer.h"
#include "network/C2SPacket.h"
#include "network/JsonResponse.h"
#include "network/WebManager.h"
#include "persist/SaveManager.h"
#include "platform/FirebaseManager.h"
#include "reserve/LocalNotificationManager.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/camera/SyntheticCameraService.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/FakeNotificationService.h"
#include "engine/platform/FakePushService.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePass.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/PagedView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiPass.h"
#include "engine/ui/UiQueries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Timed frames per screen size, which is 10 seconds of stepped clock. With 600 samples the 99th
// percentile lands on sorted index 593, so the six slowest frames lie above the reported figure.
constexpr int kScrollFrames = 600;
// Shared by the generated catalogue, the turning point of the scroll and the printed report, so
// the three stay in step when it changes.
constexpr int kLongCategory = 200;

// Milliseconds of the steady clock, which system time changes do not move. The start point is
// arbitrary, so only differences between two calls mean anything.
double Now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// A "VmHWM" (peak) or "VmRSS" (now) figure of /proc/self/status, in MiB.
double StatusMib(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0;
}

// Takes a copy, so sorting leaves the caller's samples in the order they were measured. An empty
// set gives 0.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank, without interpolation: adding 0.5 before the cut rounds to the closest index.
    // Ten samples at 0.5 give 4.5 + 0.5 = 5, so the median of an even count is the upper of the
    // two middle values.
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Merges the catalogue answers as the loading screen does.
struct CatalogueObserver : VxNetwork::WebObserver {
    // Reset by FetchCatalogue before it sends its two requests, then used as the condition of its
    // wait.
    int answers = 0;
    void WebResponseHandler(VxNetwork::WebStatusCode, VxNetwork::WebResponseState& result) override {
        // Both answers pass the cast to the contents response below, so the songs answer has to be
        // told apart by its own type first.
        const bool songs = dynamic_cast<VxNetwork::H_SONGSINFO*>(&result) != nullptr;
        auto* answer = dynamic_cast<VxNetwork::JsonResponse<VxNetwork::ContentsInfo>*>(&result);
        // Other responses reach this observer too; they are neither merged nor counted.
        if (!answer) return;
        // Counted before the result is looked at, so an answer without one still ends the wait in
        // FetchCatalogue instead of running it into the time limit.
        ++answers;
        if (!answer->result.result) return;
        if (songs)
            CharacterManager::Instance().SetSongsInfo(*answer->result.result);
        else
            CharacterManager::Instance().SetContentsInfo(*answer->result.result);
    }
};

// Holds the application and the device fakes it runs on, and drives them frame by frame from the
// calling thread. The catalogue comes first, then the resource package and the downloads, then the
// scene. Nothing in the engine moves unless Frame runs, so each wait here either draws frames or
// blocks on work that needs none.
class Session {
public:
    Session(const std::filesystem::path& folder) : dataInstalled_(folder / "data"), engine_(clock_) {
        // The path read here is the one dataInstalled_ has just put into the platform, so it lies
        // inside the caller's folder.
        std::filesystem::create_directories(engine::Platform().persistentDataPath);
        engine::SetBuiltinResourcesFolder(DALBO_RESOURCES_DIR);
        // OpenMain loads the scene by name, which needs this registration.
        RegisterMainScene(engine_.Scenes());
        engine::GameObject::Create("DalboVx").AddComponent<DalboVx>();
        SaveManager::Instance().SetShowTutorial(true);
        VxNetwork::WebManager::Instance().RegisterObserver(&catalogue_);
    }
    // The services go in the application's order, before the device fakes they hold.
    ~Session() {
        // The observer is a member of this object, so it must leave the web manager's list while
        // it still exists.
        VxNetwork::WebManager::Instance().UnregisterObserver(&catalogue_);
        OrbiPlayerManager::DestroyInstance();
        if (DalboVx* root = DalboVx::FindInstance()) root->OnApplicationQuit();
        // The scene's objects go while the save, notification and transfer services below are
        // still there.
        engine_.Scenes().DestroyAll();
        SaveManager::DestroyInstance();
        FirebaseManager::DestroyInstance();
        VxLocalNotification::LocalNotificationManager::DestroyInstance();
        BigFileTransfer::DestroyInstance();
    }

    engine::Engine& Engine() { return engine_; }
    engine::DesktopScreen& Screen() { return screen_; }

    // One frame: the engine's, then drawn at the screen's size.
    void Frame() {
        // The clock moves first, so the engine's frame already sees the new time. The step is
        // fixed, however long the frame takes on the wall clock.
        clock_.Advance(1.0 / 60);
        engine_.Frame();
        list_.Clear();
        // The scene goes into the list before the UI, so the UI is drawn over it.
        engine::DrawScene(list_);
        engine::DrawUi(list_);
        // The canvas is made on the first frame and again after a size change. That frame pays for
        // the allocation, which is why ScrollP99 runs frames before it starts timing.
        if (!canvas_ || canvas_->Width() != screen_.Width() || canvas_->Height() != screen_.Height())
            canvas_ = std::make_unique<engine::PixelCanvas>(screen_.Width(), screen_.Height());
        renderer_.Draw(list_, *canvas_);
    }
    // The condition is tested before each frame, so one that already holds draws nothing. The
    // limit is wall-clock time, not the stepped clock: frames may run much faster than 60 a second
    // while the network takes real time. Answers false when the time runs out.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 60) {
        const double deadline = Now() + seconds * 1000;
        while (!done()) {
            if (Now() > deadline) return false;
            Frame();
            // Gives the threads that serve and download a chance to run between frames.
            std::this_thread::yield();
        }
        return true;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    void FetchCatalogue() {
        catalogue_.answers = 0;
        VxNetwork::C2SPacket::SendRequest_Contents();
        VxNetwork::C2SPacket::SendRequest_Songs();
        if (!FramesUntil([&] { return catalogue_.answers == 2; })) throw std::runtime_error("no catalogue answer");
        // Only after both answers are merged, so that calls and songs are both there when the
        // categories get their contents.
        CharacterManager::Instance().SetCategoryContents();
    }
    // Puts the package where the application keeps it and has the transfer service unpack it,
    // without a download.
    void InstallResources(const std::filesystem::path& tree) {
        const std::string package = FileConstants::GetCachePath(FileConstants::_resourceFile);
        std::filesystem::create_directories(std::filesystem::path(package).parent_path());
        std::filesystem::copy_file(tree / "files/resource/resource.zip", package);
        std::promise<bool> done;
        // No bytes are passed, because the package is already in place from the copy above; the
        // call is used for the unpacking.
        BigFileTransfer::Instance().WriteAllBytesAsync(
            std::nullopt, package, FileConstants::GetPathForDocumentsPath(""),
            [&](const std::string&, bool success, const std::string&) { done.set_value(success); }, nullptr);
        // This blocks without running frames, so the callback must not depend on one. Waiting here
        // also keeps the promise alive until the callback has used it.
        if (!done.get_future().get()) throw std::runtime_error("the resource package did not unpack");
    }
    // Needs the catalogue, since the content comes from it, and the running server. Throws when
    // the content is not there at the end.
    void Download(Character& content) {
        bool ended = false;
        CharacterManager::Instance().StartDownloading(
            [&](Character* item, float, float, bool) { ended = !item->IsDownloading() && !item->IsUnzipping(); },
            {&content});
        // The comma runs one more frame after the last report before the content's state is
        // checked. After a timeout that frame is skipped.
        if (!FramesUntil([&] { return ended; }) || (Frame(), !content.IsAlreadyDownloaded()))
            throw std::runtime_error("the content " + content.Id() + " did not download");
    }
    Main& OpenMain() {
        // The scene and its objects are looked up only after three frames. Each call loads the
        // scene again, so a reference from an earlier call should not be used afterwards; Run is
        // done with its own before ScrollP99 calls this.
        engine_.Scenes().LoadScene(kMainSceneName);
        Frames(3);
        Main* main = engine::FindObjectOfType<Main>();
        if (!main) throw std::runtime_error("the scene Main did not come up");
        return *main;
    }
    // Only feeds the input; the tap is acted on in the next Frame, which the caller has to run.
    void Tap(const std::string& path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        if (!object) throw std::runtime_error("no object " + path + " to tap");
        engine::Tap(engine_.GetInputFeed(), *object);
    }

private:
    // Declaration order matters from here on: the clock and the fakes come before the installs
    // that point to them, and the installs before the engine. Destruction runs backwards, so the
    // engine goes first and the fakes outlast everything that refers to them.
    engine::FakeClock clock_;
    engine::MemoryPreferenceStore preferences_;
    engine::FakeNotificationService notifications_;
    engine::FakePushService push_;
    engine::DesktopScreen screen_;
    engine::SyntheticCameraService cameras_{90};
    engine::PlatformInstall<&engine::PlatformServices::persistentDataPath> dataInstalled_;
    engine::PlatformInstall<&engine::PlatformServices::preferences> preferencesInstalled_{&preferences_};
    engine::PlatformInstall<&engine::PlatformServices::notifications> notificationsInstalled_{&notifications_};
    engine::PlatformInstall<&engine::PlatformServices::push> pushInstalled_{&push_};
    engine::PlatformInstall<&engine::PlatformServices::screen> screenInstalled_{&screen_};
    engine::PlatformInstall<&engine::PlatformServices::cameras> camerasInstalled_{&cameras_};
    engine::Engine engine_;
    engine::DrawList list_;
    engine::Renderer renderer_;
    std::unique_ptr<engine::PixelCanvas> canvas_;
    CatalogueObserver catalogue_;
};

// The catalogue must already hold a category of this type with at least one content, as front()
// has no answer for an empty list. The reference points into the character manager's data, so Run
// uses it only before LongCatalogue sets new data.
Character& FirstOf(VxNetwork::CategoryType type) {
    const std::vector<Category*> categories = CharacterManager::Instance().GetCategory(type).value();
    return *CharacterManager::Instance().GetCharacters(categories.front())->front();
}

bool Shown(const char* path) { return engine::GameObject::Find(path) != nullptr; }

// A catalogue of a long category of calls and a short one, as the server would send it.
void LongCatalogue() {
    std::vector<VxNetwork::Category> categories(2);
    std::vector<VxNetwork::Content> contents;
    for (int i = 0; i < kLongCategory + 5; ++i) {
        VxNetwork::Content content;
        content.id = fmt::format("bench_{:04d}", i);
        content.name = fmt::format("긴 목록 {0}", i);
        content.type = "CALL";
        content.test = "n";
        content.file = "http://127.0.0.1:9/none.zip";
        content.fileVersion = 1;
        contents.push_back(content);
        // Contents 0 to 199 go to the first category and 200 to 204 to the second, which gives the
        // paging a second page to turn to.
        categories[i < kLongCategory ? 0 : 1].contents.push_back(content.id);
    }
    for (int c = 0; c < 2; ++c) {
        categories[c].id = fmt::format("bench_cat_{0}", c);
        categories[c].name = c == 0 ? "긴 목록" : "짧은 목록";
        categories[c].type = "CALL";
        categories[c].test = "n";
    }
    CharacterManager::Instance().SetData(categories, contents);
    CharacterManager::Instance().SetCategoryContents();
}

// Frame times of the long list at the screen's size, paged and scrolled every frame.
double ScrollP99(Session& session, int width, int height) {
    // The size is set before the scene is loaded, so the layout is built for it from the start.
    session.Screen().SetSize(width, height);
    session.OpenMain();
    engine::GameObject* page = engine::GameObject::Find("PhoneList/Viewport/Content/0");
    auto* paged = engine::GameObject::Find("PhoneList")->GetComponent<engine::PagedView>();
    engine::ScrollRect* scroll = page ? page->GetChild(0)->GetComponent<engine::ScrollRect>() : nullptr;
    if (!scroll || !paged) throw std::runtime_error("the long list has no scroll view");
    // Untimed frames, so the new canvas and the first layout stay out of the samples.
    session.Frames(10);
    std::vector<double> times;
    float y = 0, step = 40;
    for (int frame = 0; frame < kScrollFrames; ++frame) {
        y += step;
        // The turning point is 200 * 150 = 30000. At 40 a frame, 600 frames reach 24000, so the
        // list moves in one direction for the whole run; a larger frame count would make it turn.
        if (y > kLongCategory * 150.0f || y < 0) step = -step;
        if (engine::RectTransform* content = scroll->content.Get()) content->SetAnchoredPosition({0, y});
        // Turns the page at frames 60, 180, 300, 420 and 540 and back 40 frames later, so the
        // samples hold page changes as well as plain scrolling.
        if (frame % 120 == 60) paged->SetPage(2);
        if (frame % 120 == 100) paged->SetPage(1);
        // Moving the list and setting the page are not timed themselves; the layout and drawing
        // they cause fall inside the frame.
        const double start = Now();
        session.Frame();
        times.push_back(Now() - start);
    }
    return Percentile(times, 0.99);
}

int Run(int rounds) {
    // Declared first and so destroyed last, after the session and the server that work with its
    // files.
    TempDirectory folder("dalbo-bench-main");
    contentkit::KitOptions options;
    options.seed = 5;
    options.calls = 2;
    options.songs = 1;
    options.voice = contentkit::VoiceSource::Melody;
    contentkit::KitSummary summary;
    std::string error;
    std::printf("generating the sample tree...\n");
    if (!contentkit::GenerateTree(folder.Path() / "tree", options, summary, error)) throw std::runtime_error(error);
    std::optional<contentserver::ContentTree> tree = contentserver::ContentTree::Open(folder.Path() / "tree", error);
    if (!tree) throw std::runtime_error(error);
    contentserver::ContentServer server(std::move(*tree));
    // Port 0 lets the system pick a free port, so the settings below can only be made once the
    // server has started and Port() is known.
    if (!server.Start("127.0.0.1", 0, error)) throw std::runtime_error(error);
    engine::SettingsSources sources;
    sources.overrides = {{AppSettings::kServerBaseUrl, "http://127.0.0.1:" + std::to_string(server.Port())}};
    // Must come before the session, whose requests go to the server address set here.
    AppSettings::Install(engine::Settings::Load(AppSettings::Defaults(), sources));

    Session session(folder.Path());
    session.FetchCatalogue();
    session.InstallResources(folder.Path() / "tree");
    Character& call = FirstOf(VxNetwork::CategoryType::CALL);
    Character& song = FirstOf(VxNetwork::CategoryType::SONG);
    // Both downloads finish before the main screen opens, so the rounds measure a ready call and
    // no transfer.
    session.Download(call);
    session.Download(song);
    Main& main = session.OpenMain();

    std::vector<double> tapToRing, ringToCall;
    for (int round = 0; round < rounds; ++round) {
        session.Frames(70);  // past the list's tap debounce
        session.Tap(call.Id() + "/Item");
        // Taken after the tap is fed in, so finding the object is not part of the figure.
        const double tapped = Now();
        session.Frame();
        // The ring may need a second frame to appear; the sample then covers both.
        if (!Shown("CallAnimation")) session.Frame();
        tapToRing.push_back(Now() - tapped);
        // The ring's 2 seconds, then the frame that connects.
        session.Frames(119);
        double start = Now();
        session.Frame();
        while (!Shown("CallEndBtn")) {
            // The start is set again for each further frame, so the sample holds only the frame in
            // which the call appears and not the waiting before it.
            start = Now();
            session.Frame();
            if (!main.IsPlaying()) throw std::runtime_error("the call did not connect");
        }
        ringToCall.push_back(Now() - start);
        main.PressCallEndBtn();
        // The end button is held for 200 frames, about 3.3 seconds, and let go only after the call
        // has ended, so the next round starts without a hold.
        session.Frames(200);
        if (main.IsPlaying()) throw std::runtime_error("the call did not end by the hold");
        main.ExitCallEndBtn();
        std::printf("  round %d: tap to ring %.2f ms, ring end to call %.2f ms\n", round + 1, tapToRing.back(),
                    ringToCall.back());
    }
    // One song through to its end.
    main.ClickRightBtn();
    session.Frames(70);
    session.Tap(song.Id() + "/Item");
    // The tap has to be taken before the wait below; until then nothing is playing and its
    // condition would hold at once.
    session.Frame();
    if (!session.FramesUntil([&] { return !main.IsPlaying(); }, 60)) throw std::runtime_error("the song did not end");
    session.Frames(30);
    // Read before the long catalogue and the larger canvas exist, so neither counts. The peak is
    // that of the whole process, so making the sample tree is part of it.
    const double peak = StatusMib("VmHWM");
    const double rest = StatusMib("VmRSS");

    LongCatalogue();
    const double p99At800 = ScrollP99(session, 800, 1280);
    const double p99At1080 = ScrollP99(session, 1080, 2400);

    const double tapMedian = Percentile(tapToRing, 0.5);
    const double ringMedian = Percentile(ringToCall, 0.5);
    std::printf("tap on a ready call to the first ringing frame: median %.2f ms (goal <= 50)\n", tapMedian);
    std::printf("end of the ring to the first call frame: median %.2f ms (goal <= 100)\n", ringMedian);
    std::printf("%d-content category paged and scrolled: p99 %.2f ms at 800 x 1280 (goal <= 4), %.2f ms at 1080 x 2400 "
                "(goal <= 8)\n",
                kLongCategory, p99At800, p99At1080);
    std::printf("memory: peak %.1f MiB over the session (goal <= 200), %.1f MiB at rest on the list\n", peak, rest);
    std::printf("RESULT main tap_to_ring_ms=%.2f ring_to_call_ms=%.2f scroll_p99_800_ms=%.2f scroll_p99_1080_ms=%.2f "
                "rss_peak_mib=%.1f rss_rest_mib=%.1f\n",
                tapMedian, ringMedian, p99At800, p99At1080, peak, rest);
    // The goals are only printed: a missed one does not change the exit status. A step that fails
    // throws instead, and main answers 1.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 10;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    // A value here means the run ends now with that status; without one the benchmark goes on.
    if (const auto status = ReadBenchArguments("bench-main", "usage: bench-main [--rounds N]\n", line, argc, argv)) return *status;
    try {
        return Run(rounds);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench-main: %s\n", failure.what());
        return 1;
    }
}
