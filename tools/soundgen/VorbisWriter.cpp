/*
 * Turns interleaved float samples into an Ogg Vorbis stream held in memory, and makes sine samples
 * in the same layout. Samples go into the libvorbis analysis state, come out as blocks, become
 * packets in the Ogg stream, and each finished page is appended to the output string. The settings
 * are checked before the output is cleared, so a refused call leaves the caller's string as it
 * was.
 */
#include "tools/soundgen/VorbisWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace kt::tools {
namespace {

void AppendPage(const ogg_page& page, std::string& out)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

} // namespace

bool EncodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality, std::string& out,
                  std::string& error)
{
    if (channels < 1 || channels > 8 || rate < 8000 || rate > 192000) {
        error = "unsupported channel count or sample rate";
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the encoder refused the settings";
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4b54); // a fixed serial: the same input gives the same file

    out.clear();
    ogg_packet header, commentPacket, codebooks;
    // The three header packets have to come before all audio packets. The flush below forces out
    // pages that are not yet full, so the first audio packet starts on a new page, as Ogg Vorbis
    // requires.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(page, out);

    // A trailing partial frame is dropped: 7 stereo samples make 3 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t chunk = 4096;
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 10000 frames go in as 4096, 4096 and 1808; the next pass finds 0 left and marks the end
        // of input. Empty input gets there on the first pass.
        const size_t count = std::min(chunk, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t frame = 0; frame < count; ++frame) {
                for (int channel = 0; channel < channels; ++channel)
                    buffer[channel][frame] = samples[(done + frame) * channels + channel];
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0); // end of input
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    AppendPage(page, out);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
        // No input follows the end mark, so a page still being filled is forced out, and the loop
        // ends even if no page carried the end-of-stream flag.
        if (count == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                AppendPage(page, out);
                ended = ended || ogg_page_eos(&page);
            }
            ended = true;
        }
    }
    // Cleared in reverse order of setup, as the block relies on the analysis state and that on
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

std::vector<float> MakeTone(double frequency, double amplitude, double seconds, int channels, int rate)
{
    const size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    const double step = 2.0 * M_PI * frequency / rate;
    for (size_t frame = 0; frame < frames; ++frame) {
        // The phase comes from the frame number, not from a running sum, so rounding errors do not
        // build up. At 44100 Hz a 441 Hz tone repeats every 100 frames.
        const float value = static_cast<float>(amplitude * std::sin(step * static_cast<double>(frame)));
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * channels + channel] = value;
    }
    return samples;
}

} // namespace kt::tools
