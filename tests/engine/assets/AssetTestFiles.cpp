/*
 * Builds the bytes of small media files and zip containers in memory and writes them to disk for
 * the tests. Le() and Tag() append header fields to a growing buffer, from which the WAV and Ogg
 * builders assemble their files. WriteSampleContent() combines these builders into a content
 * folder, while WriteZip() takes ready entries and so can also write containers that break the
 * bundle rules.
 */
#include "AssetTestFiles.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace engine::test {
namespace {

// Appends the lowest byte first: 0x1234 in 4 bytes becomes 34 12 00 00. Fields wider than 8 bytes
// are filled up with zeros, because shifting a 64-bit value by 64 or more is undefined; the
// 12-byte bit rate field needs this.
void Le(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
}
// Appends four characters without a terminator, so the text must have at least four.
void Tag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Makes a page with a single segment. The fixed header has 27 bytes and the segment table 1, so
// the packet starts at offset 28. The packet must be shorter than 255 bytes, as a segment length
// of 255 means that it continues.
Bytes OggPage(std::uint8_t type, std::uint64_t granule, std::uint32_t sequence, const Bytes& packet) {
    Bytes page;
    Tag(page, "OggS");
    page.push_back(0);
    page.push_back(type);
    Le(page, granule, 8);
    Le(page, 0x1234, 4);  // stream serial
    Le(page, sequence, 4);
    Le(page, 0, 4);       // checksum: not read
    page.push_back(1);
    page.push_back(static_cast<std::uint8_t>(packet.size()));
    page.insert(page.end(), packet.begin(), packet.end());
    return page;
}

}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file that cannot be opened gives an empty vector.
Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    // An output stream does not create folders, so they have to exist first. The stream is a
    // temporary that closes at the end of its statement, so the data can be read back right away.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Png2x2() {
    return {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
            0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49,
            0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x08, 0x30, 0x00, 0x00, 0x48,
            0xc9, 0x08, 0xf8, 0xc5, 0x34, 0xfd, 0x05, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
}

// Lengths are cut to whole frames. For 0.5 seconds at 22050 Hz and one channel there are 11025
// frames, so 22050 bytes follow the 44-byte header.
Bytes Wav(double seconds, int frequency, int channels) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * frequency);
    const std::uint32_t data = frames * static_cast<std::uint32_t>(channels) * 2;
    Bytes out;
    Tag(out, "RIFF");
    // This size counts what follows it: the 36 remaining header bytes and the samples.
    Le(out, 36 + data, 4);
    Tag(out, "WAVE");
    Tag(out, "fmt ");
    Le(out, 16, 4);
    Le(out, 1, 2);  // PCM
    Le(out, static_cast<std::uint64_t>(channels), 2);
    Le(out, static_cast<std::uint64_t>(frequency), 4);
    // Bytes a second, then the bytes of one frame over all channels; both follow from 2 bytes a
    // sample.
    Le(out, static_cast<std::uint64_t>(frequency) * static_cast<std::uint64_t>(channels) * 2, 4);
    Le(out, static_cast<std::uint64_t>(channels) * 2, 2);
    Le(out, 16, 2);
    Tag(out, "data");
    Le(out, data, 4);
    out.resize(out.size() + data, 0);
    return out;
}

Bytes OggVorbis(std::uint64_t samples, int frequency, int channels) {
    Bytes identification{1, 'v', 'o', 'r', 'b', 'i', 's'};
    Le(identification, 0, 4);  // version
    identification.push_back(static_cast<std::uint8_t>(channels));
    Le(identification, static_cast<std::uint64_t>(frequency), 4);
    Le(identification, 0, 12);  // bit rates
    identification.push_back(0xB8);
    identification.push_back(1);
    // The flags mark the first page of the stream and then the last. The position of the last page
    // is the total number of samples, so 132300 at 44100 Hz reads as 3 seconds.
    Bytes out = OggPage(0x02, 0, 0, identification);
    Bytes last = OggPage(0x04, samples, 1, Bytes{0, 0, 0, 0});
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

void WriteZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("cannot create " + file.string());
    for (const auto& [name, data] : entries) {
        // The archive does not copy this data and reads it in zip_close(), so the entries must
        // stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        // Without an overwrite flag a repeated name is refused, so duplicate entries throw.
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("cannot add " + name + " to " + file.string());
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + file.string());
}

std::string CharacterTemplate(const std::string& rootName) {
    return R"({ "name": ")" + rootName + R"(",
  "components": [ { "type": "TemplateTest.EveryField",
                    "fields": { "label": "달보", "target": { "object": "Head" } } } ],
  "children": [ { "name": "Head" } ] })";
}

void WriteSampleContent(const std::filesystem::path& folder) {
    const std::filesystem::path dalbo = folder / "Assets/Resource_Editor/Contents/Dalbo";
    WriteBytes(dalbo / "Dalbo_0001.quabe", ToBytes(CharacterTemplate("Dalbo")));
    WriteBytes(dalbo / "Stage.movra", ToBytes(R"({ "name": "Stage", "children": [ { "name": "Light" } ] })"));
    WriteBytes(dalbo / "Face.png", Png2x2());
    WriteBytes(dalbo / "Voice.wav", Wav(0.5, 22050, 1));
    WriteBytes(dalbo / "Theme.ogg", OggVorbis(44100 * 3, 44100, 2));
    WriteBytes(dalbo / "Table.bytes", ToBytes("1,2,3"));
    WriteBytes(dalbo / "Skin.mat", ToBytes(R"({"colour": [1, 0, 0]})"));
    WriteBytes(dalbo / "Talk.anim", ToBytes(R"({"length": 12.5})"));
    WriteBytes(dalbo / "Dalbo.controller", ToBytes(R"({"states": ["Talk"]})"));
    // Packing goes by the file's extension and a movie is not decoded, so any text will do as its
    // content.
    WriteBytes(dalbo / "Intro.mp4", ToBytes("not really a movie"));
}

}  // namespace engine::test
