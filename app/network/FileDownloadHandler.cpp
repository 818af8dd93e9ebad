/*
 * Writes a response body to disk block by block and keeps three lengths: announced, received and
 * written. The constructor opens the file, ReceiveData appends to it and reports progress, and
 * CompleteContent or the destructor closes it. The received length drives the progress, while the
 * written length decides where Close cuts the file.
 */
#include "network/FileDownloadHandler.h"

#include "network/WebRequestState.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace VxNetwork {

FileDownloadHandler::FileDownloadHandler(std::vector<std::uint8_t> buffer, std::string filePath,
                                         ProgressCallback progressCallback, std::int32_t offset)
    : DownloadReceiver(std::move(buffer)),
      _filePath(std::move(filePath)),
      _offset(std::max<std::int32_t>(offset, 0)),
      _progressCallback(std::move(progressCallback)) {
    engine::log::Info("FileDownloadHandler:::: offset: {0}", offset);
    const std::filesystem::path path(_filePath);
    std::error_code folderError;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), folderError);
    // The destructor does not run when the constructor throws; nothing leaks, because no
    // descriptor is open at either throw.
    if (folderError) throw std::system_error(folderError, "cannot create the folder for " + _filePath);
    _fileStream = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (_fileStream < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + _filePath);
}

FileDownloadHandler::~FileDownloadHandler() { Close(); }

void FileDownloadHandler::ReceiveContentLength(std::int64_t contentLength) {
    _expectedLength = contentLength;
    // Reserving the announced length up front makes the writes that follow several times
    // cheaper on the main thread. The file's size still grows only with what is written, and
    // Close() gives back what a short transfer left unused; a reservation the file system
    // refuses changes nothing.
    if (contentLength > 0 && _fileStream >= 0)
        _reserved = ::fallocate(_fileStream, FALLOC_FL_KEEP_SIZE, 0, contentLength) == 0;
}

bool FileDownloadHandler::ReceiveData(const std::uint8_t* byteFromServer, int dataLength) {
    if (!byteFromServer || dataLength <= 0) {
        engine::log::Info("FileDownloadHandler :: ReceiveData - received a null/empty buffer");
        return false;
    }
    // Counts the whole block, skipped or unwritten bytes included, so progress follows the
    // transfer and not the file.
    _receivedLength += dataLength;
    // The offset drops leading bytes of the body: with offset 100, a first block of 4096 writes
    // 3996 bytes and the next block is written whole.
    const int skip = _writtenLength == 0 ? _offset : 0;
    try {
        AppendFile(byteFromServer, skip, dataLength);
    } catch (const std::exception& error) {
        engine::log::Error("{0}", error.what());
        engine::log::Error("web request append file byte error: {0}", _filePath);
    }
    if (_progressCallback) {
        const float progress = GetProgress();
        _progressCallback(progress, _receivedLength, EstimateContentLength(progress, _receivedLength));
    }
    return true;
}

void FileDownloadHandler::AppendFile(const std::uint8_t* buffer, int offset, int length) {
    if (_fileStream < 0) throw std::system_error(EBADF, std::generic_category(), "cannot write " + _filePath);
    const std::uint8_t* next = buffer + std::min(offset, length);
    std::size_t remaining = static_cast<std::size_t>(length - std::min(offset, length));
    while (remaining > 0) {
        // write may take fewer bytes than asked: if it takes 300000 of 524288, the loop goes round
        // again for the other 224288.
        const ssize_t written = ::write(_fileStream, next, remaining);
        if (written < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "cannot write " + _filePath);
        }
        next += written;
        remaining -= static_cast<std::size_t>(written);
        // Added per call, so after a later error the count still includes the bytes already
        // written and Close does not cut them off.
        _writtenLength += written;
    }
}

void FileDownloadHandler::CompleteContent() { Close(); }

float FileDownloadHandler::GetProgress() const {
    if (_expectedLength <= 0) return 0;
    // Divided as double because float holds whole numbers exactly only up to 16777216; 250 of 1000
    // bytes gives 0.25.
    return static_cast<float>(static_cast<double>(_receivedLength) / static_cast<double>(_expectedLength));
}

void FileDownloadHandler::Close() {
    if (_fileStream < 0) return;
    // Truncating to the size written frees the blocks reserved beyond it.
    if (_reserved && _writtenLength < _expectedLength && ::ftruncate(_fileStream, _writtenLength) != 0)
        engine::log::Warning("FileDownloadHandler: the space reserved for {0} could not be given back: {1}", _filePath,
                             std::generic_category().message(errno));
    ::close(_fileStream);
    // Marks the file closed, so the destructor's call after CompleteContent returns at once and a
    // later AppendFile throws EBADF instead of writing to a reused descriptor.
    _fileStream = -1;
}

}  // namespace VxNetwork
