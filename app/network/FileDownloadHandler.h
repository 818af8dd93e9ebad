#pragma once
// The receiver that writes a response body into a file as it arrives, one block per call, on
// the main thread (the engine's web request calls it in the frame's network step). The file's
// folder is made if missing; an existing file is emptied first. An announced length is
// reserved on disk before the first block.
#include "engine/net/WebRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VxNetwork {

class FileDownloadHandler final : public engine::net::DownloadReceiver {
public:
    // Size of the receive buffer handed to the engine: every block is at most this long.
    static constexpr std::size_t kBufferSize = 524288;
    // Bytes of a download that may wait for the next frame before the transfer pauses: with one
    // delivery a frame, 60 frames a second carry up to 1.2 GiB/s.
    static constexpr std::size_t kMaxQueuedBytes = std::size_t{20} << 20;

    // (progress 0..1 or 0 while the length is unknown, bytes received, estimated total or 0)
    using ProgressCallback =
        std::function<void(float progress, std::int64_t bytesProcessed, std::int64_t contentLength)>;

    // Creates the file's folder and the file (emptied). Throws std::system_error naming the
    // path when either cannot be made. A negative offset counts as 0.
    FileDownloadHandler(std::vector<std::uint8_t> buffer, std::string filePath, ProgressCallback progressCallback,
                        std::int32_t offset);
    ~FileDownloadHandler() override;

    void ReceiveContentLength(std::int64_t contentLength) override;
    // Appends the block (a write error is logged and the transfer goes on) and reports progress.
    // An empty block is refused, which stops the transfer.
    bool ReceiveData(const std::uint8_t* byteFromServer, int dataLength) override;
    void CompleteContent() override;
    float GetProgress() const override;

    // Writes bytes [offset, length) of buffer at the end of the file; throws std::system_error.
    void AppendFile(const std::uint8_t* buffer, int offset, int length);
    // Closes the file; nothing is written after this. Safe to call more than once.
    void Close();

    const std::string& FilePath() const { return _filePath; }

private:
    std::string _filePath;
    int _fileStream = -1;  // the open file's descriptor until completion
    std::int64_t _expectedLength = -1;
    std::int64_t _receivedLength = 0;
    std::int64_t _writtenLength = 0;
    std::int32_t _offset = 0;
    bool _reserved = false;  // the announced length is reserved on disk
    ProgressCallback _progressCallback;
};

}  // namespace VxNetwork
