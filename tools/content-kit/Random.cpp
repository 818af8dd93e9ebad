/*
 * Mixes a seed with a part's name and steps a 64-bit state that every draw advances.
 */
#include "Random.h"

namespace contentkit {

Random::Random(std::uint64_t seed, std::string_view part) : state_(seed) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    state_ ^= hash;
    Next();
}

std::uint64_t Random::Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, so rounding never yields 1.0.
double Random::Real() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int Random::Between(int low, int high) {
    // An empty or reversed range returns `low` without using up a number.
    if (high <= low) return low;
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<int>(Next() % span);
}

}  // namespace contentkit
