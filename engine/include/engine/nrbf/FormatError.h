#pragma once
// Raised by the decoder when the bytes are not a readable MS-NRBF stream of a supported graph.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::nrbf {

class FormatError : public std::runtime_error {
public:
    // `what` says what was wrong; `offset` is the byte position where it was found.
    FormatError(const std::string& what, std::size_t offset);

    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

}  // namespace engine::nrbf
