// Web page benchmark: the sample tree's notice and FAQ pages (the content kit's own HTML) shown
// by the desktop web view's page over a canvas drawn at 1080 x 2400 (headless). For each page
// it times the first frame after the page arrives (parsing, layout, the UI pass and drawing,
// every text rendered for the first time) and then 600 frames in which the page scrolls by 3
// CSS pixels a frame down and back (the engine's frame, the UI pass and drawing). The machine
// is shared and noisy: each page runs --rounds N times (default 5, a fresh engine and renderer
// each) and the round with the median 99th percentile is reported, and the median first frame.
// Goals: first frame <= 50 ms, scrolling p99 <= 8 ms. --screenshot DIR writes the first
// round's first frame of each page (notice.png, faq.png).
#include "Texts.h"
#include "../BenchArguments.h"
#include "../BenchPercentile.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopScreen.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiPass.h"
#include "web/HtmlPage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;
constexpr int kFrames = 600;
constexpr float kStep = 3;

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Round {
    double firstMs = 0, mean = 0, p99 = 0, worst = 0;
    float scrollRange = 0;
};

Round RunRound(const std::string& html, const std::string& url, const std::filesystem::path& screenshot) {
    DesktopScreen screen(kWidth, kHeight);
    const PlatformInstall<&PlatformServices::screen> screenInstalled(&screen);
    FakeClock clock;
    Engine engine(clock);
    GameObject& root = GameObject::Create("Canvas", TransformKind::Rect);
    root.AddComponent<Canvas>();
    GameObject& object = root.CreateChild("Page", TransformKind::Rect);
    RectTransform& rect = *object.GetRectTransform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    web::HtmlPage& page = object.AddComponent<web::HtmlPage>();

    PixelCanvas canvas(kWidth, kHeight);
    Renderer renderer;
    DrawList list;
    const auto frame = [&] {
        clock.Advance(1.0 / 60);
        engine.Frame();
        list.Clear();
        DrawUi(list);
        renderer.Draw(list, canvas);
    };
    frame();  // the canvas and the renderer warm, as an open application's are

    Round round;
    const auto start = std::chrono::steady_clock::now();
    page.SetHtml(html, url);
    frame();
    round.firstMs = MsSince(start);
    if (!screenshot.empty()) {
        std::string error;
        if (!canvas.ToScreenshot().SavePng(screenshot, error)) std::fprintf(stderr, "bench-html: %s\n", error.c_str());
    }

    round.scrollRange = page.MaxScrollY();
    std::vector<double> frameMs;
    float y = 0, direction = 1;
    for (int i = 0; i < kFrames; ++i) {
        y += direction * kStep;
        if (y >= round.scrollRange || y <= 0) direction = -direction;
        const auto frameStart = std::chrono::steady_clock::now();
        page.SetScrollY(y);
        frame();
        frameMs.push_back(MsSince(frameStart));
    }
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    round.mean = sum / static_cast<double>(frameMs.size());
    round.p99 = Percentile(frameMs, 0.99);
    round.worst = *std::max_element(frameMs.begin(), frameMs.end());
    return round;
}

struct Page {
    const char* name;
    std::string html;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 5;
    std::string screenshots;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    line.Value("--screenshot", screenshots);
    if (const auto status = ReadBenchArguments("bench-html", "usage: bench-html [--rounds N] [--screenshot DIR]\n", line, argc, argv))
        return *status;
    if (!screenshots.empty()) std::filesystem::create_directories(screenshots);
    const Page pages[] = {{"notice", contentkit::NoticePage()}, {"faq", contentkit::FaqPage()}};
    std::printf("html: the sample tree's notice and FAQ pages at %d x %d (headless), first frame and %d scrolled frames, "
                "%d rounds\n", kWidth, kHeight, kFrames, rounds);
    double worstFirst = 0, worstP99 = 0;
    std::string figures;
    for (const Page& page : pages) {
        std::vector<Round> results;
        for (int i = 0; i < rounds; ++i) {
            const std::filesystem::path shot = i == 0 && !screenshots.empty() ? std::filesystem::path(screenshots) / (std::string(page.name) + ".png")
                                                                              : std::filesystem::path();
            results.push_back(RunRound(page.html, std::string("http://127.0.0.1:8000/pages/") + page.name + ".html", shot));
            const Round& r = results.back();
            std::printf("  %s round %d: first frame %.2f ms; scrolling mean %.3f ms, p99 %.3f ms, worst %.3f ms (range %.0f px)\n",
                        page.name, i + 1, r.firstMs, r.mean, r.p99, r.worst, r.scrollRange);
        }
        std::vector<double> firsts;
        for (const Round& r : results) firsts.push_back(r.firstMs);
        const double first = Percentile(firsts, 0.5);
        std::sort(results.begin(), results.end(), [](const Round& a, const Round& b) { return a.p99 < b.p99; });
        const Round& chosen = results[results.size() / 2];
        std::printf("  %s: first frame %.2f ms (goal <= 50), scrolling p99 %.3f ms (goal <= 8), mean %.3f ms\n", page.name,
                    first, chosen.p99, chosen.mean);
        worstFirst = std::max(worstFirst, first);
        worstP99 = std::max(worstP99, chosen.p99);
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, " %s_first_ms=%.2f %s_p99_ms=%.3f", page.name, first, page.name, chosen.p99);
        figures += buffer;
    }
    std::printf("RESULT html first_ms=%.2f p99_ms=%.3f%s\n", worstFirst, worstP99, figures.c_str());
    return 0;
}
