#pragma once
// A small sample-content tree for the tests that serve one: the kit's tree with `calls` calls
// and `songs` songs, the melody voice (no speech synthesis) and two threads; the same bytes for
// the same seed. False, with the kit's error, when it cannot be made.
#include "ContentKit.h"

#include <cstdint>
#include <filesystem>
#include <string>

inline bool GenerateSmallKitTree(const std::filesystem::path& out, std::uint64_t seed, int calls, int songs,
                                 std::string& error) {
    contentkit::KitOptions options;
    options.seed = seed;
    options.calls = calls;
    options.songs = songs;
    options.voice = contentkit::VoiceSource::Melody;
    options.threads = 2;
    contentkit::KitSummary summary;
    return contentkit::GenerateTree(out, options, summary, error);
}
