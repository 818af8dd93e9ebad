// Drawing benchmark: 600 headless frames of a UI tree over a 3D scene, at 800 x 1280 and at
// 1080 x 2400 (a 20:9 phone: the layout is 800 x 1777.8 units drawn at 1.35 pixels each), with
// anti-aliased shapes and filtered pictures. The tree
// is a canvas with a header and a scroll view (a masked viewport) of 500 list items, each a
// rounded background image, a picture (an image with a sprite) and two texts; the scene is a
// background and three sprites seen by a slightly turned camera, so the quads take the
// perspective grid. The list scrolls 3 pixels a frame and back. Each frame runs the engine's
// frame (the scroll view settles), the scene pass, the UI pass and the renderer. The machine is
// shared and noisy: the run is repeated (--rounds N, default 5, each on a fresh engine and
// renderer) and the round with the median 99th percentile is reported. Prints each round's
// mean, median and 99th-percentile frame times, the chosen round per size and peak memory, then
// one RESULT line. --screenshot FILE writes the first round's last frame (FILE-800x1280.png,
// FILE-1080x2400.png).
#include "../BenchArguments.h"
#include "../BenchPercentile.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPass.h"

#include <fmt/format.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kFrames = 600;
constexpr int kItems = 500;
constexpr float kItemHeight = 120;
constexpr float kItemGap = 10;
constexpr float kHeaderHeight = 160;
constexpr float kViewportHeight = 1000;

// A picture with a soft pattern; `alpha` below 255 leaves a transparent border.
std::shared_ptr<Texture> Picture(int size, int seed, bool transparentBorder) {
    auto texture = std::make_shared<Texture>(size, size, "picture " + std::to_string(seed));
    std::vector<std::uint8_t>& pixels = texture->MutablePixels();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            p[0] = static_cast<std::uint8_t>((x * 255 / size + seed * 40) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 255 / size + seed * 70) & 0xFF);
            p[2] = static_cast<std::uint8_t>(((x ^ y) + seed * 20) & 0xFF);
            const bool border = x < size / 8 || y < size / 8 || x >= size - size / 8 || y >= size - size / 8;
            p[3] = transparentBorder && border ? 0 : 255;
        }
    texture->MarkChanged();
    return texture;
}

void BuildScene(std::vector<std::shared_ptr<Texture>>& keep) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    cameraObject.GetTransform().SetLocalEulerAngles({2, 6, 0});
    cameraObject.AddComponent<Camera>();

    const auto sprite = [&](const char* name, Vector3 position, Vector2 size, std::shared_ptr<Texture> texture, int order) {
        GameObject& object = GameObject::Create(name);
        object.GetTransform().SetLocalPosition(position);
        SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = Sprite{texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                                 {0.5f, 0.5f}, 100};
        renderer.size = size;
        renderer.sortingOrder = order;
        keep.push_back(std::move(texture));
    };
    // Large enough to fill the view, as the content's backgrounds do.
    sprite("Background", {0, 0, 8}, {20, 30}, Picture(1024, 1, false), 0);
    sprite("Body", {0, -1, 0}, {4, 4}, Picture(512, 2, true), 1);
    sprite("Arm", {1.5f, -0.5f, 0}, {2, 2}, Picture(256, 3, true), 2);
    sprite("Face", {0, 1, 0}, {2.5f, 2.5f}, Picture(256, 4, true), 3);
}

// A UI object in its parent: anchored at the parent's top-left corner (its pivot there too),
// `x`, `y` right and down from it, `width` x `height`.
GameObject& AddAtTopLeft(GameObject& parent, const std::string& name, float x, float y, float width, float height) {
    GameObject& child = parent.CreateChild(name, TransformKind::Rect);
    RectTransform& rect = *child.GetRectTransform();
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({0, 1});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition({x, -y});
    rect.SetSizeDelta({width, height});
    return child;
}

Text& AddText(GameObject& parent, const std::string& name, Rect rect, std::string text, float fontSize, Color color) {
    Text& label = AddAtTopLeft(parent, name, rect.x, rect.y, rect.width, rect.height).AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

// The list's tree; answers the scroll view.
ScrollRect& BuildList(const std::vector<std::shared_ptr<Texture>>& thumbnails) {
    GameObject& root = GameObject::Create("Canvas", TransformKind::Rect);
    root.AddComponent<Canvas>();

    GameObject& header = AddAtTopLeft(root, "Header", 0, 0, 800, kHeaderHeight);
    header.AddComponent<Image>().color = {1, 0.85f, 0.3f, 1};
    Text& title = AddText(header, "Title", {0, 40, 800, 100}, "연속 통화", 48, {0.2f, 0.15f, 0.1f, 1});
    title.bold = true;
    title.alignment = TextAnchor::MiddleCenter;

    GameObject& list = AddAtTopLeft(root, "List", 0, kHeaderHeight, 800, kViewportHeight);
    ScrollRect& scroll = list.AddComponent<ScrollRect>();
    GameObject& viewport = AddAtTopLeft(list, "Viewport", 0, 0, 800, kViewportHeight);
    viewport.AddComponent<RectMask>();
    GameObject& content = AddAtTopLeft(viewport, "Content", 0, 0, 800, static_cast<float>(kItems) * (kItemHeight + kItemGap));
    scroll.content = *content.GetRectTransform();
    scroll.viewport = *viewport.GetRectTransform();
    scroll.horizontal = false;

    for (int i = 0; i < kItems; ++i) {
        GameObject& item = AddAtTopLeft(content, fmt::format("Item{0}", i + 1), 24, static_cast<float>(i) * (kItemHeight + kItemGap), 752, kItemHeight);
        Image& background = item.AddComponent<Image>();
        background.color = {1, 1, 1, 0.92f};
        background.shape = Image::Shape::RoundedRectangle;
        background.cornerRadius = 24;
        const std::shared_ptr<Texture>& thumbnail = thumbnails[static_cast<std::size_t>(i) % thumbnails.size()];
        Image& picture = AddAtTopLeft(item, "Picture", 16, 12, 96, 96).AddComponent<Image>();
        picture.sprite = Sprite{thumbnail, {0, 0, static_cast<float>(thumbnail->Width()), static_cast<float>(thumbnail->Height())},
                                {0.5f, 0.5f}, 100};
        picture.raycastTarget = false;
        AddText(item, "Title", {132, 14, 600, 44}, fmt::format("달보 전화 {0}번", i + 1), 32, {0.15f, 0.15f, 0.25f, 1}).bold = true;
        AddText(item, "Detail", {132, 62, 600, 44},
                i % 2 ? "다운로드 받은 대화 중 랜덤 연결 됩니다." : "달보에게 전화가 왔습니다. 지금 받아보세요.", 24,
                {0.4f, 0.4f, 0.45f, 1});
    }
    return scroll;
}

double PeakRssMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Round {
    double mean = 0, median = 0, p99 = 0, worst = 0;
    double drawnPerFrame = 0, culledPerFrame = 0;
    int textsRendered = 0;
};

struct Size {
    int width, height;
    double goalMs;
};
constexpr Size kSizes[] = {{800, 1280, 4}, {1080, 2400, 8}};

Round RunRound(Size size, const std::string& screenshot) {
    DesktopScreen screen(size.width, size.height);
    const PlatformInstall<&PlatformServices::screen> screenInstalled(&screen);
    FakeClock clock;
    Engine engine(clock);
    std::vector<std::shared_ptr<Texture>> sceneTextures;
    BuildScene(sceneTextures);
    std::vector<std::shared_ptr<Texture>> thumbnails;
    for (int i = 0; i < 12; ++i) thumbnails.push_back(Picture(128, 10 + i, false));

    ScrollRect& scroll = BuildList(thumbnails);

    PixelCanvas canvas(size.width, size.height);
    Renderer renderer;
    DrawList list;

    // The list scrolls down at 3 pixels a frame and back, as a child's finger would move it.
    const float maxScroll = static_cast<float>(kItems) * (kItemHeight + kItemGap) - kViewportHeight;
    std::vector<double> frameMs;
    Round round;
    long drawn = 0, culled = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const float phase = static_cast<float>(frame % 400);
        const float scrolled = std::min(maxScroll, 3 * (phase < 200 ? phase : 400 - phase));
        scroll.SetNormalizedPosition({0, 1 - scrolled / maxScroll});
        const auto start = std::chrono::steady_clock::now();
        clock.Advance(1.0 / 60);
        engine.Frame();
        list.Clear();
        DrawScene(list);
        DrawUi(list);
        renderer.Draw(list, canvas);
        frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        drawn += renderer.LastFrame().drawn;
        culled += renderer.LastFrame().culled;
        round.textsRendered += renderer.LastFrame().textsRendered;
    }
    if (!screenshot.empty()) {
        std::string error;
        if (!canvas.ToScreenshot().SavePng(screenshot, error)) std::fprintf(stderr, "bench-render: %s\n", error.c_str());
    }
    round.mean = std::accumulate(frameMs.begin(), frameMs.end(), 0.0) / static_cast<double>(frameMs.size());
    round.median = Percentile(frameMs, 0.5);
    round.p99 = Percentile(frameMs, 0.99);
    round.worst = *std::max_element(frameMs.begin(), frameMs.end());
    round.drawnPerFrame = static_cast<double>(drawn) / kFrames;
    round.culledPerFrame = static_cast<double>(culled) / kFrames;
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::optional<std::string> screenshot;  // the last frame of the first round, to look at
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    line.Value("--screenshot", screenshot);
    if (const auto status =
            ReadBenchArguments("bench-render", "usage: bench-render [--rounds N] [--screenshot FILE-PREFIX]\n", line, argc, argv))
        return *status;
    std::printf("render: %d frames per size (headless), %d list items over a 3D scene of 4 sprites, %d rounds\n",
                kFrames, kItems, rounds);
    std::string result = "RESULT render";
    for (const Size& size : kSizes) {
        const std::string name = fmt::format("{0}x{1}", size.width, size.height);
        std::printf("%s:\n", name.c_str());
        std::vector<Round> results;
        for (int i = 0; i < rounds; ++i) {
            results.push_back(RunRound(size, i == 0 && screenshot ? fmt::format("{0}-{1}.png", *screenshot, name) : ""));
            const Round& r = results.back();
            std::printf("  round %d: mean %.3f ms, median %.3f ms, p99 %.3f ms, worst %.3f ms\n", i + 1, r.mean, r.median,
                        r.p99, r.worst);
        }
        std::sort(results.begin(), results.end(), [](const Round& a, const Round& b) { return a.p99 < b.p99; });
        const Round& chosen = results[results.size() / 2];
        std::printf("  commands per frame: %.0f drawn, %.0f culled; texts rendered in a round: %d\n", chosen.drawnPerFrame,
                    chosen.culledPerFrame, chosen.textsRendered);
        std::printf("  median round: mean %.3f ms, median %.3f ms, p99 %.3f ms (goal: p99 <= %.0f ms)\n", chosen.mean,
                    chosen.median, chosen.p99, size.goalMs);
        result += fmt::format(" p99_ms_{0}={1:.3f} mean_ms_{0}={2:.3f}", name, chosen.p99, chosen.mean);
    }
    const double rss = PeakRssMib();
    std::printf("  peak RSS: %.1f MiB\n", rss);
    std::printf("%s rss_mib=%.1f\n", result.c_str(), rss);
    return 0;
}
