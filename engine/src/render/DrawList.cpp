#include "engine/render/DrawList.h"

#include <cstring>
#include <type_traits>

namespace engine {
namespace {

// Mixes words into a 64-bit state, a multiply and a rotation per word.
class Digest {
public:
    void Word(std::uint64_t word) {
        state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
        state_ = (state_ << 29) | (state_ >> 35);
    }
    void Bytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            Word(word);
        }
        std::uint64_t tail = size;  // the length too, so "ab" + "c" differs from "a" + "bc"
        std::memcpy(&tail, bytes + i, size - i);
        Word(tail ^ (std::uint64_t{size} << 56));
    }
    template <class T>
    void Value(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    std::uint64_t Result() const { return state_; }

private:
    std::uint64_t state_ = 0x243F6A8885A308D3ull;
};

}  // namespace

std::uint64_t DrawList::Fingerprint() const {
    Digest digest;
    for (const DrawCommand& command : commands_) {
        digest.Word(command.index());
        if (const auto* triangles = std::get_if<DrawTriangles>(&command)) {
            static_assert(std::is_trivially_copyable_v<DrawVertex>);
            digest.Bytes(triangles->vertices.data(), triangles->vertices.size() * sizeof(DrawVertex));
            const Texture* texture = triangles->texture.get();
            digest.Value(texture);
            digest.Word(texture ? texture->Version() : 0);
        } else if (const auto* shape = std::get_if<DrawShape>(&command)) {
            digest.Value(shape->rect);
            digest.Value(shape->radius);
            digest.Value(shape->color);
            digest.Value(shape->angle);
        } else if (const auto* text = std::get_if<DrawText>(&command)) {
            digest.Bytes(text->text.data(), text->text.size());
            digest.Value(text->rect);
            digest.Value(text->fontSize);
            digest.Value(text->color);
            digest.Word((std::uint64_t{text->quarterTurns} << 24) | (std::uint64_t{text->bold} << 16) |
                        (std::uint64_t{text->wrap} << 8) | static_cast<std::uint64_t>(text->alignment));
        } else if (const auto* clip = std::get_if<DrawPushClip>(&command)) {
            digest.Value(clip->rect);
        }
    }
    return digest.Result();
}

void DrawList::AddQuad(const std::array<Vector2, 4>& corners, std::shared_ptr<const Texture> texture, Rect uv,
                       Color color) {
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height},
                            {uv.x, uv.y + uv.height}};
    DrawTriangles triangles;
    triangles.texture = std::move(texture);
    for (int index : {0, 1, 2, 0, 2, 3}) triangles.vertices.push_back({corners[index], uvs[index], color});
    Add(std::move(triangles));
}

// Out of line: inlined into callers, GCC 12 warns, wrongly, of overlapping copies (-Wrestrict)
// when the list grows and moves its texts.
void DrawList::Add(DrawCommand command) { commands_.push_back(std::move(command)); }

// Built in place: GCC 12 warns, wrongly, of uninitialised variant storage when a small command
// is made and then moved into the list.
void DrawList::PushClip(Rect rect) { commands_.emplace_back(std::in_place_type<DrawPushClip>, DrawPushClip{rect}); }
void DrawList::PopClip() { commands_.emplace_back(std::in_place_type<DrawPopClip>); }

}  // namespace engine
