/*
 * Makes a short sound from command line options and writes it as an Ogg Vorbis file. RunSoundGen
 * first checks the options, then computes the samples note by note in memory, encodes them in one
 * go and only then opens the output. A bad option or a failed encoding therefore leaves an
 * existing file untouched. The rate has to be known before the notes are read, since it limits
 * their frequencies.
 */
#include "tools/soundgen/SoundGenCommand.h"

#include "tools/common/CommandLine.h"
#include "tools/common/NumberText.h"
#include "tools/soundgen/VorbisWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace kt::tools {
namespace {

const char* const kUsage =
    "usage: ktsoundgen --out FILE.ogg --seconds S [--notes \"F1 F2 ...\"] [--kind tone|noise]\n"
    "                  [--amplitude A] [--decay MS] [--rate HZ] [--channels 1|2] [--quality Q]\n"
    "  --notes:     frequencies in Hz played one after another, each an equal share of\n"
    "               the length (0 is a rest; default 440)\n"
    "  --kind:      sine tones (default) or white noise\n"
    "  --amplitude: peak level, 0 to 1 (default 0.5)\n"
    "  --decay:     each note fades by e every MS milliseconds (default: held)\n"
    "  --rate:      sample rate (default 44100); --channels (default 2); --quality -0.1 to 1\n";

} // namespace

int RunSoundGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CToolMessages tool("ktsoundgen", kUsage, out, err);
    CommandLine line;
    int answer = 0;
    // When parsing ends the run, answer holds the status to return.
    if (!tool.Parse(args,
                    {"--out", "--seconds", "--notes", "--kind", "--amplitude", "--decay", "--rate", "--channels",
                     "--quality"},
                    false, line, answer))
        return answer;
    std::string error;
    if (!line.Has("--out") || !line.Has("--seconds"))
        return tool.BadUsage("--out and --seconds are required");

    float seconds = 0, amplitude = 0, decay = 0, quality = 0;
    int rate = 0, channels = 0;
    // In this and the following checks the parse comes first in the chain, so a limit is compared
    // only with a number that was really read.
    if (!ParseNumber(line.Get("--seconds"), seconds) || seconds <= 0 || seconds > 600)
        return tool.BadUsage("--seconds must be above 0 and at most 600");
    if (!ParseNumber(line.Get("--amplitude", "0.5"), amplitude) || amplitude < 0 || amplitude > 1)
        return tool.BadUsage("--amplitude must lie from 0 to 1");
    if (!ParseNumber(line.Get("--decay", "0"), decay) || decay < 0)
        return tool.BadUsage("--decay must be 0 or more milliseconds");
    if (!ParseNumber(line.Get("--quality", "0.3"), quality) || quality < -0.1f || quality > 1)
        return tool.BadUsage("--quality must lie from -0.1 to 1");
    if (!ParseInteger(line.Get("--rate", "44100"), rate) || rate < 8000 || rate > 192000)
        return tool.BadUsage("--rate must lie from 8000 to 192000");
    if (!ParseInteger(line.Get("--channels", "2"), channels) || (channels != 1 && channels != 2))
        return tool.BadUsage("--channels must be 1 or 2");
    const std::string kind = line.Get("--kind", "tone");
    if (kind != "tone" && kind != "noise")
        return tool.BadUsage("--kind must be tone or noise");
    std::vector<float> notes;
    std::istringstream noteText(line.Get("--notes", "440"));
    for (std::string word; noteText >> word;) {
        float frequency = 0;
        // A tone above half the rate cannot be represented and would sound as a lower one: at
        // 44100 Hz the limit is 22050. Zero passes, as it stands for a rest.
        if (!ParseNumber(word, frequency) || frequency < 0 || frequency > rate / 2.0f)
            return tool.BadUsage("note '" + word + "' is not a frequency below half the rate");
        notes.push_back(frequency);
    }
    if (notes.empty())
        return tool.BadUsage("--notes names no note");

    // Multiplied as double, since a float cannot hold each count up to the largest, 600 s at
    // 192000 Hz, or 115200000 frames.
    const size_t frames = static_cast<size_t>(std::llround(double(seconds) * rate));
    // At least 1, so the division by it in the loop is defined even with more notes than frames;
    // the notes past the last frame are then not heard.
    const size_t noteFrames = std::max<size_t>(1, frames / notes.size());
    // Channels are interleaved: in stereo, frame 3 fills samples 6 and 7.
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    std::mt19937 random(12345); // the same noise every build
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    // At the lowest rate of 8000 this is 40 frames, so the divisions by it below never meet zero.
    const size_t ramp = static_cast<size_t>(rate / 200); // 5 ms in and out, so notes do not click
    for (size_t frame = 0; frame < frames; ++frame) {
        // The limit keeps the index inside notes when the length does not divide evenly: with 10
        // frames and 3 notes a share is 3 frames, and frame 9 would otherwise ask for a fourth
        // note.
        const size_t index = std::min(frame / noteFrames, notes.size() - 1);
        const size_t inNote = frame - index * noteFrames;
        // Time starts again with each note, so each sine begins at phase zero and each decay at
        // full level.
        const double t = double(inNote) / rate;
        // Stays 0 for a rest. Noise does not look at the frequency: there the notes only divide
        // the length.
        double value = 0;
        if (kind == "noise")
            value = noise(random);
        else if (notes[index] > 0)
            value = std::sin(2.0 * M_PI * notes[index] * t);
        double envelope = amplitude;
        // The time is in seconds and the decay in milliseconds, hence the 1000. With a decay of
        // 100, a note is at about 0.37 of its level after 0.1 s. Zero means held and must not
        // reach the division.
        if (decay > 0)
            envelope *= std::exp(-t * 1000.0 / decay);
        const size_t left = std::min(noteFrames, frames - index * noteFrames) - inNote;
        if (inNote < ramp)
            envelope *= double(inNote) / ramp;
        if (left < ramp)
            envelope *= double(left) / ramp;
        // One value goes to all channels, so stereo carries the same signal on both sides.
        for (int channel = 0; channel < channels; ++channel)
            samples[frame * channels + channel] = static_cast<float>(value * envelope);
    }

    std::string bytes;
    if (!EncodeVorbis(samples, channels, rate, quality, bytes, error))
        return tool.Fail(error);
    const std::filesystem::path path = line.Get("--out");
    // This error is not looked at: if the folder could not be made, opening the file below fails
    // and is reported there.
    std::error_code fsError;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), fsError);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        return tool.Fail("cannot write '" + path.string() + "'");
    out << path.string() << ": " << seconds << " s, " << channels << " channel(s), " << rate << " Hz, " << bytes.size()
        << " bytes\n";
    return 0;
}

} // namespace kt::tools
