#pragma once
// The pieces of a call content's bundles as the content server publishes them: the character
// template (DalboContentsInfo, CameraData, sprite children, optionally an animation clip and a
// voice) and its textures, clips and sounds.
#include <cstdint>
#include <string>
#include <vector>

namespace callbundles {

// A 1 × 1 PNG.
inline std::string Png() {
    const unsigned char bytes[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
        0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
        0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// A silent 16-bit mono WAV of `seconds` at 8 kHz.
inline std::string Wav(double seconds) {
    const std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t dataBytes = samples * 2;
    std::string wav;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

// A clip of `length` seconds that moves the "Body" child.
inline std::string AnimClip(double length) {
    return R"({"length": )" + std::to_string(length) +
           R"(, "tracks": [{"path": "Body", "property": "position", "keys": [{"time": 0.0, "value": [0, 0, 0]}, {"time": )" +
           std::to_string(length) + R"(, "value": [0, 1, 0]}]}]})";
}

struct Cue {
    float position[3];
    float zoomOutDelay[4];
    float zoomOutRotate[3];
    float zoomInDelay[4];
    float zoomInRotate[3];
};

inline std::string Vector(const float* v, int n) {
    std::string text = n == 3 ? R"({"vector3": [)" : R"({"vector4": [)";
    for (int i = 0; i < n; ++i) text += (i ? ", " : "") + std::to_string(v[i]);
    return text + "]}";
}

// The character template of call `id` (group `group`). `animation` and `voice` add an
// Animation with the clip "<base>/clip" and an AudioSource with "<base>/voice", `base` being
// the content's asset folder ("Contents/Dalbo/<group>").
struct CallTemplate {
    std::string name;
    std::string backgroundName = "Room";
    int randomMax = 1;
    bool withContentsInfo = true;
    bool withCameraData = true;
    std::vector<Cue> cues;
    std::string base;  // "Contents/Dalbo/ab"
    bool animation = false;
    bool voice = false;

    std::string Json() const {
        std::string components;
        auto add = [&](const std::string& component) { components += (components.empty() ? "" : ", ") + component; };
        if (withContentsInfo)
            add(R"({"type": "DalboContentsInfo", "fields": {"_backgroundName": ")" + backgroundName +
                R"(", "_randomMax": )" + std::to_string(randomMax) + R"(, "_useZoom": true}})");
        if (withCameraData) {
            std::string list;
            for (const Cue& cue : cues)
                list += (list.empty() ? "" : ", ") + std::string(R"({"record": {"_position": )") + Vector(cue.position, 3) +
                        R"(, "_zoomOutDelay": )" + Vector(cue.zoomOutDelay, 4) + R"(, "_zoomOutRotate": )" +
                        Vector(cue.zoomOutRotate, 3) + R"(, "_zoomInDelay": )" + Vector(cue.zoomInDelay, 4) +
                        R"(, "_zoomInRotate": )" + Vector(cue.zoomInRotate, 3) + "}}";
            add(R"({"type": "CameraData", "fields": {"_cameraInfoList": [)" + list + "]}}");
        }
        if (animation) add(R"({"type": "Animation", "fields": {"clip": {"asset": ")" + base + R"(/clip"}}})");
        if (voice) add(R"({"type": "AudioSource", "fields": {"clip": {"asset": ")" + base + R"(/voice"}}})");
        return R"({"name": ")" + name + R"(", "transform": {"position": [1, 2, 3]}, "components": [)" + components +
               R"(], "children": [{"name": "Body", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"asset": ")" +
               base + R"(/body"}}}]}]})";
    }
};

// A background template with one sprite.
inline std::string BackgroundJson(const std::string& name, const std::string& spritePath) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"asset": ")" +
           spritePath + R"("}}}]})";
}

}  // namespace callbundles
