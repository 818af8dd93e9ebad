#include "camera/TestPattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine {
namespace {

using Pixels = std::vector<std::uint8_t>;

std::uint32_t At(const Pixels& rgba, int width, int x, int y) {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

constexpr std::uint32_t kTopBand = 0x282830FF;  // the dark band that carries the time

TEST(TestPattern, APictureDependsOnItsNumberOnly) {
    Pixels first, again, next;
    DrawTestPattern(42, 30, 160, 120, first);
    DrawTestPattern(42, 30, 160, 120, again);
    DrawTestPattern(43, 30, 160, 120, next);
    ASSERT_EQ(first.size(), 160u * 120u * 4u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, next);
    for (std::size_t i = 3; i < first.size(); i += 4) ASSERT_EQ(first[i], 255) << "opaque at byte " << i;
}

TEST(TestPattern, TheRunningTimeChangesTheBand) {
    // At 30 per second, picture 0 shows 00:00.00 and picture 30 shows 00:01.00 in the band (its
    // top 10 rows at this size), which holds nothing else that moves.
    Pixels zero, second;
    DrawTestPattern(0, 30, 160, 120, zero);
    DrawTestPattern(30, 30, 160, 120, second);
    const std::size_t bandBytes = 160u * 10u * 4u;
    EXPECT_NE(Pixels(zero.begin(), zero.begin() + bandBytes), Pixels(second.begin(), second.begin() + bandBytes));
    EXPECT_EQ(At(zero, 160, 159, 0), kTopBand);
}

TEST(TestPattern, SmallAndEmptySizesAreDrawnWithoutFault) {
    for (auto [width, height] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{7, 1}, std::pair{0, 10}}) {
        Pixels rgba;
        DrawTestPattern(5, 30, width, height, rgba);
        EXPECT_EQ(rgba.size(), static_cast<std::size_t>(width * height * 4)) << width << " x " << height;
    }
}

// Turned clockwise by the angle, the sensor's picture stands upright: the upright picture's top
// row (the band) is the sensor edge that the turn brings to the top.
TEST(TestPattern, TheSensorPictureTurnedClockwiseByItsAngleIsUpright) {
    constexpr int kWidth = 48;
    constexpr int kHeight = 64;
    Pixels upright;
    DrawTestPattern(3, 30, kWidth, kHeight, upright);
    struct Case {
        int angle;
        int sensorWidth, sensorHeight;
        const char* edge;
    };
    for (const Case c : {Case{0, 48, 64, "top"}, Case{90, 64, 48, "left"}, Case{180, 48, 64, "bottom"},
                         Case{270, 64, 48, "right"}}) {
        Pixels sensor;
        TurnToSensor(upright, kWidth, kHeight, c.angle, sensor);
        ASSERT_EQ(sensor.size(), upright.size());
        const std::string edge = c.edge;
        const int length = edge == "top" || edge == "bottom" ? c.sensorWidth : c.sensorHeight;
        for (int i = 0; i < length; ++i) {
            const int x = edge == "top" || edge == "bottom" ? i : edge == "left" ? 0 : c.sensorWidth - 1;
            const int y = edge == "left" || edge == "right" ? i : edge == "top" ? 0 : c.sensorHeight - 1;
            ASSERT_EQ(At(sensor, c.sensorWidth, x, y), kTopBand) << c.angle << " degrees, " << edge << " edge at " << i;
        }
    }
}

}  // namespace
}  // namespace engine
