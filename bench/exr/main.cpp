// EXR benchmark: the time the engine's reader takes to turn a lightmap into RGBA8 pixels.
// The pictures are written here with OpenEXR: a 1024 x 1024 RGBA HALF lightmap compressed with
// ZIP (what baked lightmaps usually are), the same with ZIPS, and a 1024 x 1024 RGB FLOAT one
// stored uncompressed. Each is decoded --rounds N times (default 30) and the median is reported.
// Goal: a 1024 x 1024 ZIP lightmap decodes in under 50 ms.
#include "assets/ExrImage.h"
#include "../BenchArguments.h"
#include "../BenchPercentile.h"

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>
#include <ImfStdIO.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 1024;

struct Sample {
    std::string name;
    Imf::Compression compression;
    Imf::PixelType type;
    bool alpha;
};

// A smooth lit surface with soft shadows and a little grain, as baked light looks.
float Light(int x, int y, int channel) {
    const float u = static_cast<float>(x) / kSide, v = static_cast<float>(y) / kSide;
    const float shade = 0.6f + 0.4f * std::sin(u * 6.0f + static_cast<float>(channel)) * std::cos(v * 4.0f);
    const float grain = static_cast<float>((x * 73856093 ^ y * 19349663 ^ channel * 83492791) & 0xff) / 255.0f;
    return shade * 1.2f + grain * 0.02f;
}

std::vector<std::uint8_t> Write(const Sample& sample) {
    Imf::Header header(kSide, kSide);
    header.compression() = sample.compression;
    const char* names[] = {"R", "G", "B", "A"};
    const int channels = sample.alpha ? 4 : 3;
    for (int c = 0; c < channels; ++c) header.channels().insert(names[c], Imf::Channel(sample.type));
    // OpenEXR writes a channel from a buffer of its own type.
    std::vector<float> floats(static_cast<std::size_t>(kSide) * kSide * 4);
    std::vector<Imath::half> halves(sample.type == Imf::HALF ? floats.size() : 0);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < 4; ++c) {
                const std::size_t i = (static_cast<std::size_t>(y) * kSide + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c);
                floats[i] = c == 3 ? 1.0f : Light(x, y, c);
                if (!halves.empty()) halves[i] = floats[i];
            }
    const std::size_t size = sample.type == Imf::HALF ? sizeof(Imath::half) : sizeof(float);
    char* base = sample.type == Imf::HALF ? reinterpret_cast<char*>(halves.data()) : reinterpret_cast<char*>(floats.data());
    Imf::FrameBuffer frame;
    for (int c = 0; c < channels; ++c)
        frame.insert(names[c], Imf::Slice(sample.type, base + size * static_cast<std::size_t>(c), size * 4, size * 4 * kSide));
    Imf::StdOSStream stream;
    {
        Imf::OutputFile file(stream, header);
        file.setFrameBuffer(frame);
        file.writePixels(kSide);
    }
    const std::string bytes = stream.str();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 30;
    engine::CommandLine line;
    line.Value("--rounds", engine::WholeNumber(rounds, 1));
    if (const auto status = ReadBenchArguments("bench-exr", "usage: bench-exr [--rounds N]\n", line, argc, argv))
        return *status;
    const Sample samples[] = {
        {"zip_half_rgba", Imf::ZIP_COMPRESSION, Imf::HALF, true},
        {"zips_half_rgba", Imf::ZIPS_COMPRESSION, Imf::HALF, true},
        {"none_float_rgb", Imf::NO_COMPRESSION, Imf::FLOAT, false},
    };
    std::string figures;
    for (const Sample& sample : samples) {
        const std::vector<std::uint8_t> bytes = Write(sample);
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            std::string error;
            const auto start = std::chrono::steady_clock::now();
            const auto image = engine::DecodeExr(bytes, error);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (!image) {
                std::fprintf(stderr, "bench-exr: %s does not decode: %s\n", sample.name.c_str(), error.c_str());
                return 1;
            }
        }
        const double median = Percentile(times, 0.5);
        std::printf("%-16s %7zu bytes  median %7.2f ms  p90 %7.2f ms\n", sample.name.c_str(), bytes.size(), median,
                    Percentile(times, 0.9));
        char figure[64];
        std::snprintf(figure, sizeof figure, " %s_ms=%.2f", sample.name.c_str(), median);
        figures += figure;
    }
    std::printf("RESULT exr%s\n", figures.c_str());
    return 0;
}
