/*
 * Generates a 440 Hz tone and encodes it to a complete Ogg Vorbis file in memory. Samples go
 * through the encoder in chunks; the resulting blocks become packets, the packets are gathered
 * into pages, and the pages are appended to the output bytes. The three header packets must come
 * before the audio, and the encoder must be told when the samples end.
 */
#include "OggVorbisFile.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine::test {
namespace {

// A page is two separate pieces of memory that belong to the Ogg stream and are valid only until
// its next calls, so both are copied at once, header first.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(double seconds, int frequency) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, frequency, 0.1f) != 0) throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<std::uint8_t> out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing forces the headers out even though they do not fill a page. Vorbis audio has to
    // begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) Append(out, page);

    // Takes out each block the encoder can complete so far. ogg_stream_pageout gives only full
    // pages, so a remainder waits in the stream for later packets or the last flush.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) Append(out, page);
            }
        }
    };
    const long total = std::lround(seconds * frequency);
    for (long written = 0; written < total;) {
        // For example, 25 s at 22050 Hz are 551250 samples: 134 chunks of 4096 and a last one of
        // 2386.
        const int count = static_cast<int>(std::min<long>(4096, total - written));
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        // The phase counts from the start of the file through `written + i`, so the wave continues
        // without a jump between chunks.
        for (int i = 0; i < count; ++i)
            buffer[0][i] = 0.05f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * (written + i) / frequency));
        vorbis_analysis_wrote(&dsp, count);
        written += count;
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
    // The encoder holds samples back while more may follow. After the end mark it releases them,
    // so a second drain is needed.
    drain();
    while (ogg_stream_flush(&stream, &page)) Append(out, page);

    // The block and the analysis state go before `info`, which the analysis state refers to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace engine::test
