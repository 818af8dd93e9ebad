#pragma once
// What the Animation component plays: a length in seconds and tracks that move, turn (Euler
// degrees) or scale an object below the player, linearly between keys, or switch the sprite of
// its SpriteRenderer at key times. A ".anim" asset holds one as JSON:
//
//   {"length": 12.0, "tracks": [
//     {"path": "Body/ArmL", "property": "position", "keys": [{"time": 0.0, "value": [0, 1, 0]}]},
//     {"path": "Face", "property": "sprite", "keys": [{"time": 1.5, "value": "Contents/Dalbo/face_2"}]}]}
//
// "path" is relative to the player's object ("" for the object itself); key times ascend and
// lie within [0, length]. Sprite keys name textures, found with ResolveAsset, so during an
// instantiation they come from the template's own bundle. Immutable once read; players share it.
#include "engine/anim/AnimatorDefinition.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ClipProperty { Position, Rotation, Scale, Sprite };

// "position", "rotation", "scale", "sprite".
std::string_view ClipPropertyName(ClipProperty property);

struct ClipSpriteKey {
    float time = 0;     // seconds
    std::string asset;  // the texture's resource path, as written in the clip
    Sprite sprite;
};

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::vector<AnimationKey> keys;        // position, rotation, scale; times in seconds
    std::vector<ClipSpriteKey> spriteKeys;  // sprite

    // The value at `seconds`: linear between keys, held before the first and after the last.
    Vector3 Sample(float seconds) const { return SampleKeys(keys, seconds); }
    // The key shown at `seconds`: the last one at or before it (the first one before any key);
    // null without keys.
    const ClipSpriteKey* SpriteAt(float seconds) const;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float length, std::vector<ClipTrack> tracks);

    // Reads a clip from its JSON text. Null with `error` set, naming `name` and the track, when
    // the text is not a valid clip or a sprite key's texture is not found.
    static std::shared_ptr<const AnimationClip> Parse(std::string name, std::string_view text, std::string& error);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }  // seconds, > 0
    const std::vector<ClipTrack>& Tracks() const { return tracks_; }

private:
    std::string name_;
    float length_;
    std::vector<ClipTrack> tracks_;
};

// A template's {"asset": "..."} for a clip: the ".anim" text asset, parsed.
template <>
struct FieldConverter<std::shared_ptr<const AnimationClip>> {
    static bool From(const FieldValue& value, std::shared_ptr<const AnimationClip>& out, std::string& error);
};

}  // namespace engine
