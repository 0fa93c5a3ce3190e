/*
 * Loads a RIFF/WAVE file into interleaved float samples and measures how loud its first channel
 * is. ReadWave walks the chunks, keeps the layout from "fmt " and converts the first "data" chunk
 * it meets, so the layout has to come first. The SWave measurements then work in frames, stepping
 * by Channels through Samples, and rely on Frames() being 0 when there are no channels.
 */
#include "tests/support/WaveFile.h"

#include "tests/support/TempFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace kt::test {
namespace {

uint32_t Le32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

uint16_t Le16(const std::string& bytes, size_t at)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

} // namespace

double SWave::Rms(size_t from, size_t to) const
{
    // Clamping first means an empty or out-of-range span returns 0 and the division below never
    // sees zero frames.
    to = std::min(to, Frames());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t frame = from; frame < to; ++frame) {
        const double value = Samples[frame * Channels];
        sum += value * value;
    }
    return std::sqrt(sum / double(to - from));
}

size_t SWave::FirstLoud(float threshold, size_t from) const
{
    for (size_t frame = from; frame < Frames(); ++frame) {
        if (std::fabs(Samples[frame * Channels]) > threshold)
            return frame;
    }
    return Frames();
}

size_t SWave::EndOfLoud(float threshold) const
{
    // Counts one past the frame it tests, so the unsigned index never wraps below 0 and the result
    // is an exclusive end: 0 when nothing is loud.
    for (size_t frame = Frames(); frame > 0; --frame) {
        if (std::fabs(Samples[(frame - 1) * Channels]) > threshold)
            return frame;
    }
    return 0;
}

double SWave::ToneAmplitude(double frequency, size_t from, size_t to) const
{
    // Goertzel's single-frequency transform.
    to = std::min(to, Frames());
    if (from >= to || Rate <= 0)
        return 0.0;
    const double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / Rate);
    double previous = 0.0, beforePrevious = 0.0;
    for (size_t frame = from; frame < to; ++frame) {
        const double next = Samples[frame * Channels] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = next;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // A sine of amplitude A over N frames gives a magnitude near A * N / 2: 0.5 over 480 frames
    // gives 120, and 2 * 120 / 480 is 0.5 again. Rounding can push the power just below 0, hence
    // the max before the root.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / double(to - from);
}

bool ReadWave(const std::filesystem::path& path, SWave& wave)
{
    const std::string bytes = ReadDiskFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    int format = 0, bits = 0;
    wave = SWave();
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        size_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16 && body + size <= bytes.size()) {
            format = Le16(bytes, body);
            wave.Channels = Le16(bytes, body + 2);
            wave.Rate = static_cast<int>(Le32(bytes, body + 4));
            bits = Le16(bytes, body + 14);
            if (format == 0xFFFE && size >= 26)
                format = Le16(bytes, body + 24); // the sub-format's first field
        } else if (id == "data") {
            // A file still being written has no size yet: take what is there.
            if (size == 0 || body + size > bytes.size())
                size = bytes.size() - body;
            // With no "fmt " chunk before it, format and bits are still 0 and the file is refused.
            if (format == 3 && bits == 32) {
                wave.Samples.resize(size / 4);
                std::memcpy(wave.Samples.data(), bytes.data() + body, wave.Samples.size() * 4);
            } else if (format == 1 && bits == 16) {
                wave.Samples.resize(size / 2);
                // Full scale maps to [-1, 1): -32768 becomes -1.0 and 16384 becomes 0.5.
                for (size_t i = 0; i < wave.Samples.size(); ++i)
                    wave.Samples[i] = static_cast<int16_t>(Le16(bytes, body + i * 2)) / 32768.0f;
            } else {
                return false;
            }
            return wave.Channels > 0;
        }
        // Chunks are padded to even length: a 5-byte body is followed by one pad byte, which the
        // size leaves out.
        at = body + size + (size & 1);
    }
    return false;
}

} // namespace kt::test
