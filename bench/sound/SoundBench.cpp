// Decoding speed of the Ogg Vorbis stream against a bare libogg + libvorbis loop over the
// same file (the least work any decoder of it must do), and the CPU the streaming thread
// takes with all 64 voices busy against the CPU the bare loop needs for that much audio
// (the difference is the buffer uploads to OpenAL and the refill passes).
// Prints both ratios after the run.
#include "core/fs/FileSystem.h"
#include "sound/OggVorbisStream.h"
#include "sound/OpenALPool.h"
#include "tools/soundgen/VorbisWriter.h"

#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRate = 44100;
std::string g_File; // 60 s of stereo music-like sound

std::string MakeFile(double seconds)
{
    // The samples are interleaved, left then right: 60 seconds make 2,646,000 frames and twice as
    // many floats.
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float> samples(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        // The integer division holds a note for 11,025 frames, a quarter of a second, and moves up
        // a semitone each time, starting over after twelve. Frame 33,075 is step 3: 220 x
        // 2^(3/12), about 261.6 Hz. The channels peak at 0.35 and 0.3 at most, well short of
        // clipping.
        const double note = 220.0 * std::pow(2.0, double((i / 11025) % 12) / 12.0);
        samples[i * 2] = static_cast<float>(0.3 * std::sin(2 * M_PI * note * t) + 0.05 * std::sin(2 * M_PI * 3 * note * t));
        samples[i * 2 + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * note * 1.5 * t));
    }
    std::string bytes, error;
    if (!kt::tools::EncodeVorbis(samples, 2, kRate, 0.4f, bytes, error))
        std::fprintf(stderr, "encoding failed: %s\n", error.c_str());
    return bytes;
}

// The anchor: pages, packets, synthesis and the same 16-bit conversion, nothing else.
size_t DecodeBare(const std::string& file, int16_t* out, size_t outSamples)
{
    ogg_sync_state sync;
    ogg_stream_state stream;
    ogg_page page;
    ogg_packet packet;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_sync_init(&sync);
    // The buffer belongs to the sync state. The whole file goes in at once, so the page loop below
    // needs no refill and ends when no further page comes out.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    bool streamReady = false;
    int headers = 0;
    size_t written = 0;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        // The stream state needs the serial number, which is known once the first page is out.
        if (!streamReady) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            streamReady = true;
        }
        ogg_stream_pagein(&stream, &page);
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            // A Vorbis stream begins with three header packets, and the decoder can be set up only
            // after the third. Packets after that are audio.
            if (headers < 3) {
                vorbis_synthesis_headerin(&info, &comment, &packet);
                if (++headers == 3) {
                    vorbis_synthesis_init(&dsp, &info);
                    vorbis_block_init(&dsp, &block);
                }
                continue;
            }
            if (vorbis_synthesis(&block, &packet) == 0)
                vorbis_synthesis_blockin(&dsp, &block);
            float** pcm;
            int frames;
            // A packet may yield no frames, as the first audio packet does, because blocks
            // overlap; the loop then doesn't run.
            while ((frames = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
                // The bound admits whole frames only. Frames that don't fit are still consumed
                // below, so the decoding work stays the same.
                for (int f = 0; f < frames && written + info.channels <= outSamples; ++f) {
                    for (int c = 0; c < info.channels; ++c) {
                        // Scaled, clamped and cut towards zero: 0.35 becomes 11468, and 1.0 would
                        // be 32768 and is held at 32767.
                        const float v = pcm[c][f] * 32768.0f;
                        out[written++] = v >= 32767.0f ? 32767 : v <= -32768.0f ? -32768 : static_cast<int16_t>(v);
                    }
                }
                vorbis_synthesis_read(&dsp, frames);
            }
        }
    }
    // The block and the decoder exist only once three headers were seen. They are cleared before
    // the info, which the decoder refers to.
    if (headers >= 3) {
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    if (streamReady)
        ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
    return written;
}

void BM_Bare(benchmark::State& state)
{
    // Room for 70 seconds, 6,174,000 samples, while the 60-second file gives about 5,292,000, so
    // the bound in DecodeBare isn't reached.
    std::vector<int16_t> out(70 * kRate * 2);
    size_t samples = 0;
    for (auto _ : state) {
        samples = DecodeBare(g_File, out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    // Counts decoded bytes, not the size of the Ogg file, as BM_Stream does, so the two rates can
    // be divided.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * samples * 2));
}

void BM_Stream(benchmark::State& state)
{
    std::vector<uint8_t> buffer(8192);
    size_t bytes = 0;
    for (auto _ : state) {
        // A new stream for each pass puts opening and header parsing in the time, as in the bare
        // loop. It reads straight from g_File, which stays unchanged meanwhile.
        kt::sound::COggVorbisStream stream;
        stream.OpenMemory(reinterpret_cast<const uint8_t*>(g_File.data()), static_cast<uint32_t>(g_File.size()));
        bytes = 0;
        // Reads 8,192 bytes at a time, 2,048 stereo frames, until the stream returns zero or less.
        for (int read; (read = stream.Read(buffer.data(), 8192)) > 0;)
            bytes += read;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The streaming thread's CPU while 64 voices stream the file for a few seconds.
void MeasureStreamingThread(double bareBytesPerSecond)
{
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("kt_sound_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder / "sounds");
    std::ofstream(folder / "sounds/music.ogg", std::ios::binary) << g_File;
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    // Called for its effect: the file system is created while the working directory is the folder
    // that holds the sound.
    kt::core::CFileSystem::Instance();
    const double seconds = 4.0;
    if (!kt::sound::OpenALStartup(true)) {
        std::printf("streaming thread: no OpenAL device, not measured\n");
        fs::current_path(old);
        return;
    }
    kt::sound::COpenALPool& pool = *kt::sound::COpenALPool::Instance();
    std::vector<kt::sound::CVoice*> voices;
    for (int i = 0; i < kt::sound::COpenALPool::kVoiceCount; ++i) {
        kt::sound::CVoice* voice = pool.AcquireVoice("sounds/music.ogg", true);
        // Fewer voices than asked for are fine, because the sums below use the number really
        // obtained.
        if (!voice)
            break;
        voice->SetLoop(true);
        voice->Start();
        voices.push_back(voice);
    }
    // Taken after the voices have started, so the difference covers the waiting time alone.
    const double cpuBefore = pool.GetStreamingCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double cpu = pool.GetStreamingCpuSeconds() - cpuBefore;
    // A sleep can last longer than asked, so the audio played is worked out from the measured
    // time.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Teardown goes in reverse: voices, OpenAL, file system, and then the folder, once the process
    // has left it.
    for (kt::sound::CVoice* voice : voices)
        pool.ReleaseVoice(voice);
    kt::sound::OpenALShutdown(true);
    kt::core::CFileSystem::Destroy();
    fs::current_path(old);
    fs::remove_all(folder);

    // The bare loop's CPU for the audio the voices played (16-bit stereo at 44.1 kHz).
    const double audioBytes = double(voices.size()) * wall * kRate * 4;
    // 64 voices for 4.0 s are 45,158,400 bytes; at a bare rate of 200 MB/s that is about 0.23 s of
    // CPU. The library's rate is per CPU second by default, which is what makes it comparable
    // here. A rate of 0, when the bare benchmark was filtered out, prints a ratio of 0.
    const double bareCpu = bareBytesPerSecond > 0 ? audioBytes / bareBytesPerSecond : 0;
    std::printf("\nstreaming thread, %zu busy voices for %.1f s: %.3f s CPU, %.1f%% of one core\n", voices.size(),
                wall, cpu, 100.0 * cpu / wall);
    std::printf("streaming thread CPU / bare decode CPU for the same audio: %.2f\n",
                bareCpu > 0 ? cpu / bareCpu : 0.0);
}

// The rate of each benchmark: the median when repetitions give one, else the mean.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (run.error_occurred || rate == run.counters.end())
                continue;
            // The key is the name given at registration, without suffixes for repetitions, so main
            // can look it up with the same string.
            SRates& rates = m_Rates[run.run_name.function_name];
            // Single runs are summed for the mean. Of the aggregates just the median is taken; the
            // others, such as the standard deviation, would spoil the sum.
            if (run.run_type == Run::RT_Iteration) {
                rates.Sum += rate->second.value;
                ++rates.Count;
            } else if (run.aggregate_name == "median") {
                rates.Median = rate->second.value;
            }
        }
    }
    double Rate(const std::string& name) const
    {
        // An unknown name gives 0, which callers test before dividing. Runs of 100, 110 and 300
        // give the median 110 if it was reported, else the mean 170.
        const auto found = m_Rates.find(name);
        if (found == m_Rates.end())
            return 0;
        if (found->second.Median > 0)
            return found->second.Median;
        return found->second.Count ? found->second.Sum / found->second.Count : 0;
    }

private:
    struct SRates {
        double Sum = 0;
        int Count = 0;
        double Median = 0;
    };
    std::map<std::string, SRates> m_Rates;
};

} // namespace

int main(int argc, char** argv)
{
    // Sound goes nowhere: the null output mixes in real time like a sound card.
    ::setenv("ALSOFT_DRIVERS", "null", 0);
    // Made before any benchmark runs, since they all read it.
    g_File = MakeFile(60.0);
    // The names must stay the same as those passed to Rate below.
    benchmark::RegisterBenchmark("decode/stream", BM_Stream)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("decode/bare_libvorbis", BM_Bare)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double stream = reporter.Rate("decode/stream");
    const double bare = reporter.Rate("decode/bare_libvorbis");
    std::printf("\ndecode: stream %.1f MB/s, bare libvorbis %.1f MB/s, stream/bare %.2f\n", stream / 1e6, bare / 1e6,
                bare > 0 ? stream / bare : 0.0);
    // Comes last because it needs the bare rate, and so that its voices don't disturb the timed
    // loops.
    MeasureStreamingThread(bare);
    return 0;
}
