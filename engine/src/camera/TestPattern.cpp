/*
 * Paints a numbered test picture into an RGBA byte vector and can turn it to a sensor's mounting
 * angle. DrawTestPattern sizes and clears the vector, then paints the sky, the top band with its
 * time text, the colour bars and finally the face, with later layers covering earlier ones. All of
 * this goes through a Canvas that clips to the picture, so shapes may reach past its edges.
 * Nothing is remembered between calls: positions, blinking and text are worked out from the frame
 * number and rate.
 */
#include "TestPattern.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace engine {
namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Borrows the pixel vector, which must outlive the canvas, keep its size and hold width * height *
// 4 bytes. Clipping relies on those two dimensions, not on the vector's real size.
class Canvas {
public:
    Canvas(std::vector<std::uint8_t>& rgba, int width, int height) : rgba_(rgba), width_(width), height_(height) {}

    void Set(int x, int y, Rgb colour) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = 255;
    }
    // x1 and y1 are exclusive: 0 to 3 fills three columns. Empty or reversed ranges draw nothing.
    void FillRect(int x0, int y0, int x1, int y1, Rgb colour) {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_);
        if (x0 >= x1) return;
        const std::uint8_t pixel[4] = {colour.r, colour.g, colour.b, 255};
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
            std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0)) * 4;
            for (int x = x0; x < x1; ++x, p += 4) std::copy_n(pixel, 4, p);
        }
    }
    // Every pixel of the disc for which `keep(x, y)` holds.
    template <class Keep>
    void FillDisc(int cx, int cy, int radius, Rgb colour, Keep keep) {
        // The loops cover the disc's bounding box with both ends included, so radius 2 spans five
        // pixels. Comparing squared distances avoids a square root, and long long keeps the
        // squares from overflowing an int.
        const long long r2 = static_cast<long long>(radius) * radius;
        for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, height_ - 1); ++y)
            for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, width_ - 1); ++x) {
                const long long dx = x - cx;
                const long long dy = y - cy;
                if (dx * dx + dy * dy <= r2 && keep(x, y)) Set(x, y, colour);
            }
    }
    void FillDisc(int cx, int cy, int radius, Rgb colour) {
        FillDisc(cx, cy, radius, colour, [](int, int) { return true; });
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::vector<std::uint8_t>& rgba_;
    int width_;
    int height_;
};

// 3 x 5 cells per glyph, one row per entry, the leftmost cell in the highest of three bits.
std::array<std::uint8_t, 5> Glyph(char c) {
    switch (c) {
        case '0': return {7, 5, 5, 5, 7};
        case '1': return {2, 6, 2, 2, 7};
        case '2': return {7, 1, 7, 4, 7};
        case '3': return {7, 1, 7, 1, 7};
        case '4': return {5, 5, 7, 1, 1};
        case '5': return {7, 4, 7, 1, 7};
        case '6': return {7, 4, 7, 5, 7};
        case '7': return {7, 1, 1, 1, 1};
        case '8': return {7, 5, 7, 5, 7};
        case '9': return {7, 5, 7, 1, 7};
        case ':': return {0, 2, 0, 2, 0};
        case '.': return {0, 0, 0, 0, 2};
        default: return {0, 0, 0, 0, 0};
    }
}

void DrawText(Canvas& canvas, const std::string& text, int x, int y, int cell, Rgb colour) {
    // The mask 4 >> column tests the bits 4, 2 and 1 from left to right, so a row value of 5 fills
    // the outer two cells. Characters without a glyph draw nothing but still take up their space.
    for (char c : text) {
        const std::array<std::uint8_t, 5> glyph = Glyph(c);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (glyph[static_cast<std::size_t>(row)] & (4 >> column))
                    canvas.FillRect(x + column * cell, y + row * cell, x + (column + 1) * cell, y + (row + 1) * cell, colour);
        // Three cells of glyph and one of gap.
        x += 4 * cell;
    }
}

// "MM:SS.CC" of the capture's running time.
std::string RunningTime(std::int64_t frameNumber, int framesPerSecond) {
    // Multiplying before dividing keeps the fraction: frame 100 at 30 per second gives 333, shown
    // as 00:03.33. Minutes start again at 00 after 99.
    const std::int64_t centiseconds = frameNumber * 100 / framesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", static_cast<long long>(centiseconds / 6000 % 100),
                  static_cast<long long>(centiseconds / 100 % 60), static_cast<long long>(centiseconds % 100));
    return text;
}

void DrawFace(Canvas& canvas, std::int64_t frameNumber, int framesPerSecond, int band) {
    const int width = canvas.Width();
    const int height = canvas.Height();
    const int radius = std::max(2, std::min(width, height) / 5);
    // The face sweeps from one side to the other in about two seconds, then back.
    const int span = width - 2 * radius;
    // Pictures of width 4 or less leave no room to sweep, because the radius is at least 2; the
    // face then stays in the middle.
    int cx = width / 2;
    if (span > 0) {
        // A triangle wave: the offset runs through twice the span and its second half is mirrored.
        // At 640 x 480 and 30 frames a second the radius is 96, the span 448 and the step 7; frame
        // 100 has offset 700, mirrored to 196, so cx is 292. The minimum step of 1 keeps the face
        // moving when the span is small.
        const std::int64_t step = std::max(1, span / (2 * framesPerSecond));
        const std::int64_t offset = frameNumber * step % (2 * static_cast<std::int64_t>(span));
        cx = radius + static_cast<int>(offset < span ? offset : 2 * span - offset);
    }
    const int cy = band + (height - 2 * band) / 2;

    canvas.FillDisc(cx, cy, radius, {255, 205, 160});
    // Repaints the cap of the face disc, so it has to follow the face and come before the
    // features.
    canvas.FillDisc(cx, cy, radius, {90, 60, 30}, [&](int, int y) { return y < cy - radius * 6 / 10; });  // hair
    const int eyeY = cy - radius / 4;
    const int eyeRadius = std::max(1, radius * 12 / 100);
    // A short blink every three seconds.
    const bool blinking = frameNumber % (3 * framesPerSecond) < std::max(1, framesPerSecond / 10);
    // At 30 frames a second the eyes are shut in frames 0 to 2 of each 90. Below 10 frames a
    // second a blink still lasts one frame.
    for (int eyeX : {cx - radius * 38 / 100, cx + radius * 38 / 100}) {
        if (blinking) canvas.FillRect(eyeX - eyeRadius, eyeY, eyeX + eyeRadius + 1, eyeY + std::max(1, eyeRadius / 3), {40, 30, 30});
        else canvas.FillDisc(eyeX, eyeY, eyeRadius, {40, 30, 30});
    }
    const int mouthY = cy + radius / 20;
    // The mouth is the lower part of a ring between 50 and 60 percent of the face radius. For
    // radius 96 the inner edge is 48, compared as 2304, and the outer edge is 57.
    const long long inner = static_cast<long long>(radius * 50 / 100) * (radius * 50 / 100);
    canvas.FillDisc(cx, mouthY, radius * 60 / 100, {180, 60, 60}, [&](int x, int y) {
        const long long dx = x - cx;
        const long long dy = y - mouthY;
        return y > cy + radius / 5 && dx * dx + dy * dy >= inner;
    });
}

}  // namespace

void DrawTestPattern(std::int64_t frameNumber, int framesPerSecond, int width, int height,
                     std::vector<std::uint8_t>& rgba) {
    // Negative sizes count as 0 and leave rgba empty. A rate below 1 becomes 1, as the drawing
    // code divides by it and takes remainders of its multiples.
    width = std::max(width, 0);
    height = std::max(height, 0);
    framesPerSecond = std::max(framesPerSecond, 1);
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (width == 0 || height == 0) return;
    Canvas canvas(rgba, width, height);
    // A twelfth of the height, but at least 8 rows, or a quarter of the height where that is less:
    // 480 gives 40, 60 gives 8 and 20 gives 5.
    const int band = std::max(std::min(8, height / 4), height / 12);

    for (int y = 0; y < height; ++y) {
        const int t = y * 255 / height;
        canvas.FillRect(0, y, width, y + 1,
                        {static_cast<std::uint8_t>(120 + t * 80 / 255), static_cast<std::uint8_t>(190 + t * 45 / 255), 255});
    }

    canvas.FillRect(0, 0, width, band, {40, 40, 48});
    // Digits are five cells high, so a seventh of the band leaves a margin. A band of 40 gives
    // cells of 5 and text starting at row 7.
    const int cell = std::max(1, band / 7);
    DrawText(canvas, RunningTime(frameNumber, framesPerSecond), 2 * cell, (band - 5 * cell) / 2, cell, {255, 255, 255});

    static constexpr Rgb kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                    {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    // A picture 640 wide scrolls 4 pixels a frame and repeats after 160 frames. Adding the shift
    // to x moves the bars to the left.
    const std::int64_t shift = frameNumber * std::max(1, width / 160) % width;
    for (int x = 0; x < width; ++x) {
        const std::int64_t position = (x + shift) % width;
        // position stays below width, so the index stays within 0 to 7 even when width is less
        // than 8.
        const Rgb colour = kBars[position * 8 / width];
        canvas.FillRect(x, height - band, x + 1, height, colour);
    }

    DrawFace(canvas, frameNumber, framesPerSecond, band);
}

// upright must hold width * height * 4 bytes and must be a different vector from sensor, since
// pixels are still being read while others are written.
void TurnToSensor(const std::vector<std::uint8_t>& upright, int width, int height, int angle,
                  std::vector<std::uint8_t>& sensor) {
    const bool sideways = angle == 90 || angle == 270;
    const int sensorWidth = sideways ? height : width;
    const int sensorHeight = sideways ? width : height;
    // No clearing is needed: the loops run over the destination and write each of its pixels once.
    sensor.resize(upright.size());
    for (int sy = 0; sy < sensorHeight; ++sy)
        for (int sx = 0; sx < sensorWidth; ++sx) {
            // Where this sensor pixel lands once the sensor's picture is turned clockwise.
            int ux = sx;
            int uy = sy;
            // For an upright picture 2 wide and 3 high, the sensor's is 3 wide and 2 high. Its
            // pixel (0, 0) comes from upright (1, 0), the top right corner, which is where a
            // clockwise quarter turn puts it back.
            if (angle == 90) {
                ux = sensorHeight - 1 - sy;
                uy = sx;
            } else if (angle == 180) {
                ux = sensorWidth - 1 - sx;
                uy = sensorHeight - 1 - sy;
            } else if (angle == 270) {
                ux = sy;
                uy = sensorWidth - 1 - sx;
            }
            const std::size_t from = (static_cast<std::size_t>(uy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(ux)) * 4;
            const std::size_t to = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(sensorWidth) + static_cast<std::size_t>(sx)) * 4;
            std::copy_n(upright.begin() + static_cast<std::ptrdiff_t>(from), 4, sensor.begin() + static_cast<std::ptrdiff_t>(to));
        }
}

}  // namespace engine
