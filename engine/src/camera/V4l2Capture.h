#pragma once
// One Video4Linux device streaming YUYV pictures (see engine/camera/V4l2CameraService.h).
#include "engine/camera/CameraService.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class V4l2Capture final : public CameraCapture {
public:
    // Opens the device and sets its format and buffers; nullptr with the reason in `error`.
    static std::unique_ptr<V4l2Capture> Open(const std::filesystem::path& device, const CaptureRequest& request,
                                             std::string& error);
    ~V4l2Capture() override;
    V4l2Capture(const V4l2Capture&) = delete;
    V4l2Capture& operator=(const V4l2Capture&) = delete;

    bool Start(std::string& error) override;
    void Stop() override;
    bool TakeFrame(Texture& texture, double now) override;
    std::string Failure() const override;
    int VideoRotationAngle() const override { return 0; }

private:
    struct Buffer {
        void* start = nullptr;
        std::size_t length = 0;
    };

    explicit V4l2Capture(int fd);
    bool Configure(const CaptureRequest& request, std::string& error);
    void Run();
    void Fail(std::string reason);

    const int fd_;
    const int wake_;  // an eventfd that tells the thread to stop
    int width_ = 0;
    int height_ = 0;
    std::size_t stride_ = 0;
    std::vector<Buffer> buffers_;
    bool streaming_ = false;
    std::thread thread_;

    std::vector<std::uint8_t> converting_;  // the thread's own

    mutable std::mutex mutex_;
    std::vector<std::uint8_t> newest_;
    bool fresh_ = false;
    std::string failure_;
};

}  // namespace engine
