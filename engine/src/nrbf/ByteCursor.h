/*
 * Moves a single read position forward over a borrowed byte view, so that parsing code can take
 * one value after another. Larger reads are built from smaller ones (Count uses I32,
 * LengthPrefixed uses U8), and the length check comes before the bytes are touched. A type code
 * has to pass ReadPrimitiveType before it is given to ReadPrimitive. Nothing is copied from the
 * buffer except numbers, so the buffer must outlive the cursor and the strings it hands out.
 */
#pragma once
// Reads the stream's bytes from a position on: fixed-size little-endian numbers, the 7-bit
// length-prefixed strings (as views into the data) and primitive values. Every read is checked
// against the end of the data and fails with FormatError naming what was being read.
#include "RecordTypes.h"
#include "engine/nrbf/FormatError.h"

#include <fmt/format.h>

#include <cstring>
#include <string_view>

namespace engine::nrbf::detail {

class ByteCursor {
public:
    explicit ByteCursor(std::string_view data) : data_(data) {}

    std::string_view Data() const { return data_; }

    [[noreturn]] static void Fail(const std::string& what, std::size_t offset) { throw FormatError(what, offset); }

    // Relies on pos_ not exceeding the size; the subtraction is unsigned and would wrap.
    // Subclasses that set pos_ must keep to this.
    std::size_t Remaining() const { return data_.size() - pos_; }

    void Need(std::size_t bytes, std::string_view what) const {
        if (Remaining() < bytes) Fail(fmt::format("the data ends inside {0}", what), pos_);
    }

    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return static_cast<std::uint8_t>(data_[pos_++]);
    }

    // Takes the bytes in host order, so T comes out right on a little-endian machine only. memcpy
    // allows for a pos_ that is not aligned for T.
    template <class T>
    T Fixed(std::string_view what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::int32_t I32(std::string_view what) { return Fixed<std::int32_t>(what); }

    std::int32_t Count(std::string_view what) {
        const std::size_t offset = pos_;
        const std::int32_t count = I32(what);
        if (count < 0) Fail(fmt::format("{0} is negative ({1})", what, count), offset);
        return count;
    }

    // A length-prefixed UTF-8 string, as a view into the data.
    std::string_view LengthPrefixed(std::string_view what) {
        const std::size_t offset = pos_;
        std::uint32_t length = 0;
        // The lowest seven bits come first, and a set top bit announces another byte: 0x80 0x01
        // gives 0 + (1 << 7) = 128.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail(fmt::format("the length of {0} is malformed", what), offset);
            const std::uint8_t byte = U8(what);
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        if (length > INT32_MAX) Fail(fmt::format("the length of {0} is malformed", what), offset);
        if (length > Remaining()) {
            Fail(fmt::format("the length of {0} ({1} bytes) runs past the end of the data", what, length), offset);
        }
        const std::string_view text = data_.substr(pos_, length);
        pos_ += length;
        return text;
    }

    PrimitiveType ReadPrimitiveType(std::string_view what) {
        const std::size_t offset = pos_;
        const std::uint8_t code = U8(what);
        const auto type = static_cast<PrimitiveType>(code);
        if (wire::PrimitiveSize(type) == 0) {
            Fail(fmt::format("{0} is primitive type {1}, which save files do not use", what, code), offset);
        }
        return type;
    }

    // The default branch reads eight bytes as a Double for whatever type is not listed above it,
    // so the type has to be one that ReadPrimitiveType let through.
    Raw ReadPrimitive(PrimitiveType type) {
        Raw raw;
        raw.offset = static_cast<std::uint32_t>(pos_);
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::uint8_t byte = U8("a Boolean");
                // Bytes above 1 are refused instead of being taken as true.
                if (byte > 1) Fail(fmt::format("a Boolean holds {0}", byte), raw.offset);
                raw.tag = Raw::Tag::Boolean;
                raw.boolean = byte == 1;
                break;
            }
            case PrimitiveType::Int32:
                raw.tag = Raw::Tag::Int32;
                raw.int32 = Fixed<std::int32_t>("an Int32");
                break;
            case PrimitiveType::Int64:
                raw.tag = Raw::Tag::Int64;
                raw.int64 = Fixed<std::int64_t>("an Int64");
                break;
            case PrimitiveType::Single:
                raw.tag = Raw::Tag::Single;
                raw.single = Fixed<float>("a Single");
                break;
            default:
                raw.tag = Raw::Tag::Double;
                raw.real = Fixed<double>("a Double");
                break;
        }
        return raw;
    }

protected:
    std::string_view data_;
    std::size_t pos_ = 0;
};

}  // namespace engine::nrbf::detail
