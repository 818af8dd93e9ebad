#pragma once
// The kit's random numbers: SplitMix64, so a seed gives the same tree on every machine and
// with every standard library (the standard distributions are not portable).
#include <cstdint>
#include <string_view>

namespace contentkit {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // A generator of its own for one part of the tree, so that parts do not shift each other's
    // numbers: the seed mixed with the part's name.
    Random(std::uint64_t seed, std::string_view part);

    std::uint64_t Next();
    // In [0, 1).
    double Real();
    // In [low, high], both included.
    int Between(int low, int high);
    double Between(double low, double high) { return low + (high - low) * Real(); }

private:
    std::uint64_t state_;
};

}  // namespace contentkit
