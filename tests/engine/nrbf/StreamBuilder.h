#pragma once
// Spells MS-NRBF streams byte by byte for tests, record by record as the format describes
// them, so that expected encoder output and hand-made decoder input read like the format.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nrbf_test {

class StreamBuilder {
public:
    StreamBuilder& U8(std::uint8_t value) {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }
    StreamBuilder& I32(std::int32_t value) { return Raw(value); }
    StreamBuilder& I64(std::int64_t value) { return Raw(value); }
    StreamBuilder& F32(float value) { return Raw(value); }
    // A length-prefixed UTF-8 string.
    StreamBuilder& Str(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        bytes_.append(text);
        return *this;
    }

    StreamBuilder& Header(std::int32_t rootId = 1) { return U8(0x00).I32(rootId).I32(-1).I32(1).I32(0); }
    StreamBuilder& End() { return U8(0x0B); }
    StreamBuilder& Library(std::int32_t id, std::string_view name) { return U8(0x0C).I32(id).Str(name); }
    StreamBuilder& String(std::int32_t id, std::string_view text) { return U8(0x06).I32(id).Str(text); }
    StreamBuilder& Ref(std::int32_t id) { return U8(0x09).I32(id); }
    StreamBuilder& Null() { return U8(0x0A); }
    StreamBuilder& Nulls256(std::uint8_t count) { return U8(0x0D).U8(count); }
    StreamBuilder& Nulls(std::int32_t count) { return U8(0x0E).I32(count); }
    StreamBuilder& ClassWithId(std::int32_t id, std::int32_t metadataId) { return U8(0x01).I32(id).I32(metadataId); }
    // The start of a class record: record type, id, name, member count (names follow).
    StreamBuilder& ClassRecord(bool system, std::int32_t id, std::string_view name, std::int32_t members) {
        return U8(system ? 0x04 : 0x05).I32(id).Str(name).I32(members);
    }
    StreamBuilder& Bytes(std::string_view bytes) {
        bytes_.append(bytes);
        return *this;
    }

    const std::string& str() const { return bytes_; }
    operator std::string_view() const { return bytes_; }

private:
    template <class T>
    StreamBuilder& Raw(T value) {
        char buffer[sizeof(T)];
        std::memcpy(buffer, &value, sizeof(T));
        bytes_.append(buffer, sizeof(T));
        return *this;
    }

    std::string bytes_;
};

// Binary type codes and names the streams use.
enum : std::uint8_t { kPrimitive = 0, kString = 1, kObject = 2, kSystemClass = 3, kClass = 4, kObjectArray = 5,
                      kStringArray = 6, kPrimitiveArray = 7 };
enum : std::uint8_t { kBoolean = 1, kInt32 = 8, kInt64 = 9, kSingle = 11 };
inline constexpr std::string_view kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline std::string ListOf(std::string_view elementAqn) {
    return "System.Collections.Generic.List`1[[" + std::string(elementAqn) + "]]";
}

}  // namespace nrbf_test
