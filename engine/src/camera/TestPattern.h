#pragma once
// The synthetic camera's pictures, as pure functions of the frame number and size.
#include <cstdint>
#include <vector>

namespace engine {

// Frame `frameNumber` of a capture running at `framesPerSecond`, upright, `width` x `height`
// RGBA: a dark band at the top with the capture's running time, a sky, a face that sweeps left
// and right (and blinks), and colour bars scrolling along the bottom.
void DrawTestPattern(std::int64_t frameNumber, int framesPerSecond, int width, int height,
                     std::vector<std::uint8_t>& rgba);

// The picture a camera sensor mounted at `angle` (0, 90, 180, 270) takes of an upright scene:
// the one that, turned clockwise by `angle`, is `upright` (`width` x `height`). For 90 and 270
// it is `height` x `width`.
void TurnToSensor(const std::vector<std::uint8_t>& upright, int width, int height, int angle,
                  std::vector<std::uint8_t>& sensor);

}  // namespace engine
