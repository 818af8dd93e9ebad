/*
 * Streams YUYV pictures from one device through memory-mapped buffers and converts them to RGBA on
 * a thread of its own. Open negotiates the format and maps the buffers, Start queues them and
 * launches Run, and Stop wakes that thread through an eventfd and joins it. Run converts into
 * converting_, swaps the result into newest_, and TakeFrame swaps that into the texture, so pixel
 * storage circulates instead of being copied. The mutex guards newest_, fresh_ and failure_; the
 * size, stride and buffers do not change once Open has returned.
 */
#include "V4l2Capture.h"

#include "YuyvToRgba.h"
#include "engine/render/Texture.h"

#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

// A request only: the driver may grant another number, and Configure goes by what it answers.
constexpr unsigned kBufferCount = 4;

// Repeats calls that a signal interrupted, so callers see only real failures.
int Ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::unique_ptr<V4l2Capture> V4l2Capture::Open(const std::filesystem::path& device, const CaptureRequest& request,
                                               std::string& error) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
        error = ErrnoText(("cannot open " + device.string()).c_str());
        return nullptr;
    }
    // From here the capture owns the descriptor, so each early return below closes it through the
    // destructor.
    std::unique_ptr<V4l2Capture> capture(new V4l2Capture(fd));
    if (capture->wake_ == -1) {
        error = ErrnoText("cannot make an event descriptor");
        return nullptr;
    }
    if (!capture->Configure(request, error)) return nullptr;
    return capture;
}

V4l2Capture::V4l2Capture(int fd) : fd_(fd), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

V4l2Capture::~V4l2Capture() {
    // The thread reads the mapped buffers, so it must have ended before they are unmapped.
    Stop();
    // A Configure that failed midway leaves entries with a null start, which have nothing to
    // unmap.
    for (const Buffer& buffer : buffers_)
        if (buffer.start) munmap(buffer.start, buffer.length);
    // Asking for zero buffers frees the driver's set. It follows the unmapping because a driver
    // may refuse to free buffers that are still mapped.
    v4l2_requestbuffers release{};
    release.count = 0;
    release.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    release.memory = V4L2_MEMORY_MMAP;
    Ioctl(fd_, VIDIOC_REQBUFS, &release);
    if (wake_ != -1) ::close(wake_);
    ::close(fd_);
}

bool V4l2Capture::Configure(const CaptureRequest& request, std::string& error) {
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<unsigned>(request.width);
    format.fmt.pix.height = static_cast<unsigned>(request.height);
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    if (Ioctl(fd_, VIDIOC_S_FMT, &format) == -1) {
        error = ErrnoText("it refuses the picture format");
        return false;
    }
    // A driver may answer with a different format or size instead of failing, so what it wrote
    // back is what counts from here on.
    if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
        error = "it does not deliver YUYV pictures";
        return false;
    }
    width_ = static_cast<int>(format.fmt.pix.width);
    height_ = static_cast<int>(format.fmt.pix.height);
    // Rows may be padded beyond their pixels. YUYV takes two bytes a pixel, so a width of 640
    // needs at least 1280 even if the driver reports less.
    stride_ = std::max<std::size_t>(format.fmt.pix.bytesperline, static_cast<std::size_t>(width_) * 2);
    // Two neighbouring YUYV pixels share their colour values, so an odd width cannot be split into
    // pairs.
    if (width_ <= 0 || height_ <= 0 || width_ % 2 != 0) {
        error = "it answers an unusable picture size " + std::to_string(width_) + " x " + std::to_string(height_);
        return false;
    }

    // The rate is a wish: drivers without frame-interval control keep their own.
    v4l2_streamparm rate{};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    rate.parm.capture.timeperframe.numerator = 1;
    rate.parm.capture.timeperframe.denominator = static_cast<unsigned>(std::max(request.framesPerSecond, 1));
    Ioctl(fd_, VIDIOC_S_PARM, &rate);

    v4l2_requestbuffers buffers{};
    buffers.count = kBufferCount;
    buffers.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffers.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_REQBUFS, &buffers) == -1) {
        error = ErrnoText("it gives no streaming buffers");
        return false;
    }
    // With two or more, the driver can fill one buffer while Run converts another.
    if (buffers.count < 2) {
        error = "it offers too few streaming buffers";
        return false;
    }
    buffers_.resize(buffers.count);
    for (unsigned i = 0; i < buffers.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) == -1) {
            error = ErrnoText("it does not describe its buffers");
            return false;
        }
        void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        if (start == MAP_FAILED) {
            error = ErrnoText("its buffers cannot be mapped");
            return false;
        }
        buffers_[i] = {start, buffer.length};
    }
    return true;
}

bool V4l2Capture::Start(std::string& error) {
    // streaming_ stays true when Run gives up after a failure, so Stop must be called before a new
    // Start has any effect.
    if (streaming_) return true;
    {
        std::lock_guard lock(mutex_);
        failure_.clear();
        fresh_ = false;
    }
    // The driver fills only buffers that are queued, so all of them are handed over before
    // streaming begins.
    for (unsigned i = 0; i < buffers_.size(); ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (Ioctl(fd_, VIDIOC_QBUF, &buffer) == -1) {
            error = ErrnoText("it does not take its buffers");
            return false;
        }
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_STREAMON, &type) == -1) {
        // The text is built before STREAMOFF, which could overwrite errno.
        error = ErrnoText("it does not start streaming");
        Ioctl(fd_, VIDIOC_STREAMOFF, &type);  // hands the queued buffers back
        return false;
    }
    streaming_ = true;
    // This must happen before the thread starts, or Run would see the old request and return at
    // once. The descriptor does not block, so the read also returns when nothing is pending.
    std::uint64_t stopRequests;
    const ssize_t read = ::read(wake_, &stopRequests, sizeof stopRequests);  // forgets the last Stop's request
    (void)read;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void V4l2Capture::Stop() {
    if (!streaming_) return;
    const std::uint64_t one = 1;
    const ssize_t written = write(wake_, &one, sizeof one);  // cannot fail: the counter is far from full
    (void)written;
    // Joining first keeps Run from dequeuing on a stopped stream. It also works when Run has
    // already returned after a failure.
    thread_.join();
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    Ioctl(fd_, VIDIOC_STREAMOFF, &type);
    streaming_ = false;
}

// The camera sets the pace, so the time argument is ignored. Of several pictures that arrived
// since the last call only the newest is delivered, and the texture's old storage goes back to be
// reused by Run.
bool V4l2Capture::TakeFrame(Texture& texture, double) {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    if (texture.Width() != width_ || texture.Height() != height_) texture.Resize(width_, height_);
    texture.MutablePixels().swap(newest_);
    fresh_ = false;
    return true;
}

std::string V4l2Capture::Failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void V4l2Capture::Fail(std::string reason) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(reason);
}

void V4l2Capture::Run() {
    const std::size_t pictureBytes = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    for (;;) {
        pollfd waits[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(waits, 2, -1) == -1) {
            if (errno == EINTR) continue;
            Fail(ErrnoText("waiting for pictures failed"));
            return;
        }
        // Checked before the camera, so a stop wins over a picture that is also waiting.
        if (waits[1].revents & POLLIN) return;
        if (waits[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            Fail("the camera went away");
            return;
        }
        if (!(waits[0].revents & POLLIN)) continue;

        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (Ioctl(fd_, VIDIOC_DQBUF, &buffer) == -1) {
            // The device is opened non-blocking: a wake-up without a finished picture gives EAGAIN
            // and is simply waited out again.
            if (errno == EAGAIN) continue;
            Fail(errno == ENODEV ? "the camera went away" : ErrnoText("taking a picture failed"));
            return;
        }
        if (buffer.index < buffers_.size() && !(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
            const Buffer& mapped = buffers_[buffer.index];
            const std::size_t used = std::min<std::size_t>(buffer.bytesused, mapped.length);
            // The swaps can bring back storage of another size, such as the texture's earlier
            // pixels, so the size is set each time.
            converting_.resize(pictureBytes);
            // A short (damaged) picture is dropped by the conversion's size checks.
            if (ConvertYuyvToRgba({static_cast<const std::uint8_t*>(mapped.start), used}, width_, height_, stride_,
                                  converting_)) {
                // The lock covers just the swap, so TakeFrame does not wait for a conversion.
                std::lock_guard lock(mutex_);
                newest_.swap(converting_);
                fresh_ = true;
            }
        }
        // Given back only after the conversion, since the driver may then overwrite it. Damaged
        // pictures come through here too; otherwise the driver would run out of buffers to fill.
        if (Ioctl(fd_, VIDIOC_QBUF, &buffer) == -1) {
            Fail(errno == ENODEV ? "the camera went away" : ErrnoText("the camera does not take its buffer back"));
            return;
        }
    }
}

}  // namespace engine
