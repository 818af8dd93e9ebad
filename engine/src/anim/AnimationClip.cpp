/*
 * Turns the JSON text of an animation clip into an immutable AnimationClip, or into one message
 * saying where the text is wrong. The field converter resolves the asset and hands its text to
 * Parse, which reads the length first, since key times are checked against it, and then each track
 * through Reader. Reader goes from track to key to number and stops at the first problem, and each
 * level puts its place in front of the message. A clip is thus built whole or not at all.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/TextAsset.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::array<ClipProperty, 4> kProperties{ClipProperty::Position, ClipProperty::Rotation, ClipProperty::Scale,
                                                  ClipProperty::Sprite};

// Reading stops at the first problem; `problem` then says what, for the caller to place.
struct Reader {
    std::string problem;

    // Returns false so that a check can record its problem and leave in one statement.
    bool Fail(std::string text) {
        problem = std::move(text);
        return false;
    }

    // Sets no problem text; the callers describe the failure. The finite test also turns away
    // values too large for a float, such as 1e39.
    bool Number(const Json& value, float& out) {
        if (!value.is_number()) return false;
        out = value.get<float>();
        return std::isfinite(out);
    }

    bool Vector(const Json& value, Vector3& out) {
        if (!value.is_array() || value.size() != 3) return false;
        return Number(value[0], out.x) && Number(value[1], out.y) && Number(value[2], out.z);
    }

    // The key's time: a number within [0, length], not before the previous key's.
    bool Time(const Json& key, float length, float previous, float& out) {
        // Looks with contains first, because operator[] on a const JSON object must not be given a
        // missing key.
        const Json* time = key.contains("time") ? &key["time"] : nullptr;
        if (!time || !Number(*time, out)) return Fail("its \"time\" is missing or not a number");
        // Both ends are allowed, so a key may sit exactly at time 0 or at the clip's length.
        if (out < 0 || out > length)
            return Fail(fmt::format("its time {0} lies outside the clip (0 to {1} seconds)", out, length));
        // Equal times pass. Of two sprite keys at the same time, SpriteAt shows the later one.
        if (out < previous) return Fail(fmt::format("its time {0} comes before the previous key's {1}", out, previous));
        return true;
    }

    // Appends to `keys` or `spriteKeys` by the track's property, so Track must have set the
    // property before. A key that fails is not appended.
    bool Key(const Json& key, ClipTrack& track, float length) {
        if (!key.is_object()) return Fail("it is not an object with \"time\" and \"value\"");
        const bool sprite = track.property == ClipProperty::Sprite;
        // The first key has no predecessor and is compared with 0, which the range check already
        // guarantees.
        float previous = 0;
        if (sprite && !track.spriteKeys.empty()) previous = track.spriteKeys.back().time;
        if (!sprite && !track.keys.empty()) previous = track.keys.back().time;
        float time = 0;
        if (!Time(key, length, previous, time)) return false;
        const Json* value = key.contains("value") ? &key["value"] : nullptr;
        if (!sprite) {
            Vector3 vector;
            if (!value || !Vector(*value, vector)) return Fail("its \"value\" is not a list of three numbers [x, y, z]");
            track.keys.push_back({time, vector});
            return true;
        }
        if (!value || !value->is_string() || value->get_ref<const std::string&>().empty())
            return Fail("its \"value\" is not a texture's resource path");
        // The sprite is resolved while parsing, so a texture that cannot be converted fails the
        // clip here and not during playback.
        ClipSpriteKey entry{time, value->get<std::string>(), {}};
        std::string error;
        if (!FieldConverter<Sprite>::From(FieldValue(AssetRef{entry.asset}), entry.sprite, error)) return Fail(error);
        track.spriteKeys.push_back(std::move(entry));
        return true;
    }

    bool Track(const Json& source, ClipTrack& track, float length) {
        if (!source.is_object()) return Fail("it is not an object with \"path\", \"property\" and \"keys\"");
        if (source.contains("path")) {
            if (!source["path"].is_string()) return Fail("its \"path\" is not text");
            track.path = source["path"].get<std::string>();
        }
        const Json* property = source.contains("property") ? &source["property"] : nullptr;
        std::optional<ClipProperty> found;
        // The text must equal a name from ClipPropertyName exactly, including case. A property
        // that is missing, not text or unknown leaves `found` empty, and one message covers all
        // three.
        if (property && property->is_string())
            for (ClipProperty candidate : kProperties)
                if (ClipPropertyName(candidate) == property->get_ref<const std::string&>()) found = candidate;
        if (!found) return Fail("its \"property\" is not one of \"position\", \"rotation\", \"scale\", \"sprite\"");
        track.property = *found;
        const Json* keys = source.contains("keys") ? &source["keys"] : nullptr;
        if (!keys || !keys->is_array()) return Fail("its \"keys\" is not a list");
        // SpriteAt and sampling thus have at least one key to work with in a parsed track.
        if (keys->empty()) return Fail("it has no keys");
        // Wraps the inner problem with the key's index. Together with Parse, a message reads: the
        // animation clip "walk.anim": track 0 ("Body"): key 2: its "value" is not a list of three
        // numbers [x, y, z].
        for (std::size_t i = 0; i < keys->size(); ++i)
            if (!Key((*keys)[i], track, length)) return Fail("key " + std::to_string(i) + ": " + problem);
        return true;
    }
};

// Runs on a track that failed to read, so it checks the shape again before using the path.
// Otherwise the index alone names the track.
std::string TrackName(std::size_t index, const Json& track) {
    std::string name = "track " + std::to_string(index);
    if (track.is_object() && track.contains("path") && track["path"].is_string())
        name += " (\"" + track["path"].get<std::string>() + "\")";
    return name;
}

}  // namespace

std::string_view ClipPropertyName(ClipProperty property) {
    switch (property) {
        case ClipProperty::Position: return "position";
        case ClipProperty::Rotation: return "rotation";
        case ClipProperty::Scale: return "scale";
        case ClipProperty::Sprite: return "sprite";
    }
    return "?";
}

// Steps from key to key without blending. With keys at 0.5 and 1, a time of 0.2 gives the first
// key, 0.7 still the first and 1 the second. The scan keeps the last match and so relies on keys
// in time order. The pointer leads into spriteKeys and is valid only while that vector is
// unchanged.
const ClipSpriteKey* ClipTrack::SpriteAt(float seconds) const {
    if (spriteKeys.empty()) return nullptr;
    const ClipSpriteKey* shown = &spriteKeys.front();
    for (const ClipSpriteKey& key : spriteKeys)
        if (key.time <= seconds) shown = &key;
    return shown;
}

AnimationClip::AnimationClip(std::string name, float length, std::vector<ClipTrack> tracks)
    : name_(std::move(name)), length_(length), tracks_(std::move(tracks)) {}

// Returns null and fills `error` on failure; on success `error` is not written here.
std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string name, std::string_view text, std::string& error) {
    auto fail = [&](const std::string& problem) {
        error = "the animation clip \"" + name + "\": " + problem;
        return nullptr;
    };
    // The `false` turns exceptions off, so malformed text comes back as a discarded value.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return fail("it is not JSON text");
    if (!root.is_object()) return fail("it is not an object with \"length\" and \"tracks\"");
    Reader reader;
    float length = 0;
    // Zero is refused because Animation::Advance wraps a looping time with fmod, and a length of 0
    // would give NaN.
    if (!root.contains("length") || !reader.Number(root["length"], length) || length <= 0)
        return fail("its \"length\" is missing or not a number of seconds above 0");
    std::vector<ClipTrack> tracks;
    // "tracks" may be left out; the clip then has a length but moves nothing.
    if (root.contains("tracks")) {
        const Json& list = root["tracks"];
        if (!list.is_array()) return fail("its \"tracks\" is not a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            ClipTrack track;
            if (!reader.Track(list[i], track, length)) return fail(TrackName(i, list[i]) + ": " + reader.problem);
            tracks.push_back(std::move(track));
        }
    }
    return std::make_shared<const AnimationClip>(std::move(name), length, std::move(tracks));
}

bool FieldConverter<std::shared_ptr<const AnimationClip>>::From(const FieldValue& value,
                                                                std::shared_ptr<const AnimationClip>& out,
                                                                std::string& error) {
    const AssetRef* reference = value.As<AssetRef>();
    if (!reference) {
        error = detail::KindMismatch("asset reference", value);
        return false;
    }
    AssetResult found = ResolveAsset(reference->path, AssetType::Text);
    if (!found) {
        error = "the animation clip \"" + reference->path + "\" was not found: " + found.error;
        return false;
    }
    auto text = found.asset.As<TextAsset>();
    // The kind is checked as well as the type, because materials, tables and other kinds also load
    // as text.
    if (!text || found.asset.Kind() != AssetKind::AnimationClip) {
        error = "the asset \"" + reference->path + "\" is not an animation clip (\".anim\")";
        return false;
    }
    auto clip = AnimationClip::Parse(reference->path, text->Text(), error);
    if (!clip) return false;
    // `out` is assigned only after every step succeeded, so a failed conversion keeps the caller's
    // old clip.
    out = std::move(clip);
    return true;
}

}  // namespace engine
