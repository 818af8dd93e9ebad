// dalbo-bench download URL OUT_FILE: one file download through the request manager and the
// file receiver, with the frame loop paced at 60 frames a second as the application runs it.
// Prints one line: "download status=OK bytes=N seconds=S frames=F p99_ms=P max_ms=M p99_cpu_ms=C",
// where the frame times are the wall time of each frame's work (the pacing sleep left out) and
// p99_cpu_ms the same percentile of the main thread's CPU time per frame, which a busy machine
// does not stretch. Exits 0 on OK, 1 with the
// status and the error text otherwise.
#include "../BenchArguments.h"
#include "BenchCommand.h"

#include "network/WebManager.h"
#include "network/WebRequestParam.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace VxNetwork;

// Forwards the frame to the manager, as the application root does.
class ManagerDriver : public engine::Component {
protected:
    void Update() override { WebManager::Instance().OnUpdate(engine::Time::DeltaTime()); }
};

class DownloadObserver : public WebObserver {
public:
    std::optional<WebStatusCode> status;
    void WebResponseDirectly(WebStatusCode statusCode, const std::shared_ptr<WebRequestState>&) override {
        status = statusCode;
    }
    void WebResponseHandler(WebStatusCode, WebResponseState&) override {}
};

double ThreadCpuMillis() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

int RunDownload(const std::vector<std::string>& arguments) {
    std::string url, outFile;
    engine::CommandLine line("download");
    line.Positional("URL", url);
    line.Positional("OUT_FILE", outFile);
    if (const auto status = ReadBenchArguments("dalbo-bench", "usage: dalbo-bench download URL OUT_FILE\n", line, arguments))
        return *status;

    engine::SteadyClock clock;
    engine::Engine engine(clock);
    engine::GameObject::Create("ManagerDriver").AddComponent<ManagerDriver>();
    DownloadObserver observer;
    WebManager::Instance().RegisterObserver(&observer);
    std::optional<std::string> errorText;
    const auto subscription = WebRequestParam::ResultEvent().Subscribe(
        [&](const std::shared_ptr<WebRequestState>&, const ResultArgs& args) { errorText = args.exception; });

    using Steady = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(1'000'000 / 60);
    const auto start = Steady::now();
    WebManager::Instance().SendRequest({.url = url, .filePath = outFile});
    if (WebManager::Instance().ActiveCount() == 0) {
        std::fprintf(stderr, "download refused: %s is not a usable address\n", url.c_str());
        return 1;
    }

    std::vector<double> frameMillis, frameCpuMillis;
    auto nextFrame = Steady::now();
    while (!observer.status) {
        const auto frameStart = Steady::now();
        const double cpuStart = ThreadCpuMillis();
        engine.Frame();
        frameCpuMillis.push_back(ThreadCpuMillis() - cpuStart);
        frameMillis.push_back(std::chrono::duration<double, std::milli>(Steady::now() - frameStart).count());
        nextFrame += kFrame;
        const auto now = Steady::now();
        if (nextFrame < now) nextFrame = now;
        std::this_thread::sleep_until(nextFrame);
    }
    const double seconds = std::chrono::duration<double>(Steady::now() - start).count();
    WebRequestParam::ResultEvent().Unsubscribe(subscription);
    WebManager::Release();

    if (*observer.status != WebStatusCode::OK) {
        std::fprintf(stderr, "download failed: %s: %s\n", ToString(*observer.status).c_str(),
                     errorText.value_or("").c_str());
        return 1;
    }
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(outFile, ignored);
    std::printf("download status=OK bytes=%llu seconds=%.3f frames=%zu p99_ms=%.2f max_ms=%.2f p99_cpu_ms=%.2f\n",
                static_cast<unsigned long long>(bytes), seconds, frameMillis.size(), Percentile(frameMillis, 0.99),
                Percentile(frameMillis, 1.0), Percentile(frameCpuMillis, 0.99));
    return 0;
}

const BenchCommandRegistration kDownload("download", "URL OUT_FILE",
                                         "download URL into OUT_FILE through the request manager at 60 fps",
                                         RunDownload);

}  // namespace
