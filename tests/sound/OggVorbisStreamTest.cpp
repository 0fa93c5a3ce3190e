/*
 * Checks COggVorbisStream against Ogg Vorbis data that the tests encode as they run. Most tests
 * encode a tone, a square wave or a sweep, open it with OpenMemory, and compare what Read, Seek
 * and GetLength give with the known sample count or with a full decode by a second stream. Helpers
 * at page level change the encoded bytes through libogg, to take away the end mark or mix in a
 * foreign stream while the checksums stay right. The last test goes through Open and the file
 * system instead.
 */
#include "sound/OggVorbisStream.h"
#include "tests/sound/SoundTestSupport.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace kt::sound {
namespace {

using namespace test;

// The pointer leads into the string itself, so it holds only while the string lives and is not
// changed.
const uint8_t* Data(const std::string& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

uint32_t Size(const std::string& bytes)
{
    return static_cast<uint32_t>(bytes.size());
}

// A rising sweep: no two stretches look alike, so a position can be found again.
std::vector<float> Sweep(double seconds, int rate)
{
    std::vector<float> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / rate;
        // The phase 200t + 150t² has the slope 200 + 300t, so the tone climbs from 200 Hz at the
        // start to 800 Hz after two seconds. The amplitude of 0.5 keeps well away from the
        // clamping limit.
        samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * (200 * t + 150 * t * t)));
    }
    return samples;
}

// Starts at the stream's present position, so after a Seek it gives just the rest. Stereo samples
// stay interleaved, left and right by turns.
std::vector<int16_t> DecodeAll(COggVorbisStream& stream)
{
    std::vector<int16_t> all;
    int16_t buffer[4096];
    // Read counts bytes, so read / 2 is the number of 16-bit samples: a full buffer is 8192 bytes
    // or 4096 samples. Zero and a negative result both end the loop.
    for (int read; (read = stream.Read(buffer, sizeof(buffer))) > 0;)
        all.insert(all.end(), buffer, buffer + read / 2);
    return all;
}

TEST(OggVorbisStream, StereoReadsFullBuffersUntilTheShortLastOne)
{
    const std::string file = MakeToneFile(440, 0.5, 1.0, 2);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
    EXPECT_TRUE(stream.IsStereo());
    EXPECT_EQ(stream.GetSampleRate(), 44100);

    std::vector<uint8_t> buffer(8192);
    int total = 0;
    int reads = 0;
    int last = 0;
    // 44100 frames make 21 full reads of 2048 and a last one of 1092 frames, 4368 bytes. IsEnd has
    // to turn true with that short read, or the check inside the loop fails.
    while (!stream.IsEnd()) {
        last = stream.Read(buffer.data(), 8192);
        // A stereo frame is two samples of two bytes. A read that split one would swap the
        // channels from there on.
        ASSERT_EQ(last % 4, 0);
        total += last;
        ++reads;
        if (!stream.IsEnd()) {
            ASSERT_EQ(last, 8192) << "read " << reads << " came short before the end";
        }
        // Stops the test should IsEnd stay false for good; 22 reads are enough here.
        ASSERT_LT(reads, 1000);
    }
    EXPECT_LT(last, 8192);
    EXPECT_EQ(total, 44100 * 4); // every frame of the file, 2048 frames per full read
    EXPECT_EQ(stream.Read(buffer.data(), 8192), 0);
}

TEST(OggVorbisStream, SamplesBeyondFullScaleAreClampedToTheSixteenBitRange)
{
    // A full-scale square wave overshoots 1.0 once encoded.
    std::vector<float> square(22050);
    // The sign flips every 50 samples: 0 to 49 are -1, 50 to 99 are +1.
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    const std::string file = MakeVorbisFile(square, 1);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
    EXPECT_FALSE(stream.IsStereo());
    const std::vector<int16_t> pcm = DecodeAll(stream);
    ASSERT_EQ(pcm.size(), square.size());
    // The 16-bit range is not symmetric, so each side has its own limit. Both must be reached, as
    // the wave overshoots in both directions.
    EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
    EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32768);
}

TEST(OggVorbisStream, RefusesWhatIsNotMonoOrStereoVorbis)
{
    const std::string threeChannels = MakeToneFile(440, 0.5, 0.2, 3);
    // Its first 120 bytes, used below, are too few for the three headers a Vorbis stream needs
    // before any audio.
    const std::string good = MakeToneFile(440, 0.5, 0.2, 1);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"three channels", threeChannels},
        {"no Ogg at all", std::string(5000, 'x')},
        {"headers cut short", good.substr(0, 120)},
        {"empty", std::string()},
    };
    // A refused stream must look like one that has ended: not open, at its end, rate 0, and 0
    // bytes from Read. A loop that waits for IsEnd or for an empty read then stops at once, even
    // if the caller ignored the failed open.
    for (const auto& c : cases) {
        COggVorbisStream stream;
        EXPECT_FALSE(stream.OpenMemory(Data(c.bytes), Size(c.bytes))) << c.what;
        EXPECT_FALSE(stream.IsOpen()) << c.what;
        EXPECT_TRUE(stream.IsEnd()) << c.what;
        EXPECT_EQ(stream.GetSampleRate(), 0) << c.what;
        char buffer[64];
        EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0) << c.what;
    }
}

// Clears the end-of-stream flag of the last page and fixes its checksum.
std::string WithoutEndOfStream(std::string file)
{
    // Each Ogg page starts with these four letters, so the last match is taken as the start of the
    // last page.
    const size_t last = file.rfind("OggS");
    EXPECT_NE(last, std::string::npos);
    ogg_page page;
    // The page struct only points into the string, so the changes below land in the copy that is
    // returned.
    page.header = reinterpret_cast<unsigned char*>(&file[last]);
    // A page header is 27 fixed bytes and a segment table, whose length stands in byte 26. With 17
    // segments the header is 44 bytes long.
    page.header_len = 27 + static_cast<uint8_t>(file[last + 26]);
    page.body = page.header + page.header_len;
    page.body_len = static_cast<long>(file.size() - last - page.header_len);
    // Byte 5 holds the header flags, and bit 0x04 marks the last page of a logical stream.
    page.header[5] &= ~0x04;
    // The checksum covers the header too, so libogg would reject the page if the old one stayed.
    ogg_page_checksum_set(&page);
    return file;
}

TEST(OggVorbisStream, LengthComesFromTheLastPage)
{
    const std::string file = MakeToneFile(440, 0.5, 2.0, 2);
    // Both files must give the same length: the position in the last page counts, whether or not
    // that page is flagged as the end.
    for (const std::string& bytes : {file, WithoutEndOfStream(file)}) {
        COggVorbisStream stream;
        ASSERT_TRUE(stream.OpenMemory(Data(bytes), Size(bytes)));
        // The tolerance of 0.001 s is about 44 frames at 44100 Hz.
        EXPECT_NEAR(stream.GetLength(), 2.0, 0.001);
    }
    // A small chunk makes the search step back over several chunks.
    COggVorbisStream small(512);
    ASSERT_TRUE(small.OpenMemory(Data(file), Size(file)));
    EXPECT_NEAR(small.GetLength(), 2.0, 0.001);
}

// The samples from `from` (in frames) to the end.
std::vector<int16_t> Tail(const std::vector<int16_t>& all, int64_t from, int channels)
{
    // Frame 100 of a stereo decode starts at element 200. The minimum keeps the start inside the
    // vector, so a frame past the end gives an empty tail.
    return std::vector<int16_t>(all.begin() + std::min<int64_t>(from * channels, int64_t(all.size())), all.end());
}

struct SSeekFile {
    const char* What;
    int Channels;
    int Rate;
    float Quality; // the block sizes differ with rate and quality
};

// After a seek the stream goes on exactly as a plain decode from the start would, from
// the sample the time names through the end of the stream.
TEST(OggVorbisStream, SeekLandsOnTheExactSampleAndEndsWhereAPlainDecodeEnds)
{
    const SSeekFile files[] = {
        {"mono 44100 Hz", 1, 44100, 0.4f},
        {"stereo 44100 Hz, high quality", 2, 44100, 0.9f},
        {"mono 22050 Hz, low quality", 1, 22050, -0.1f},
        {"stereo 8000 Hz", 2, 8000, 0.2f},
    };
    for (const SSeekFile& f : files) {
        SCOPED_TRACE(f.What);
        std::vector<float> samples;
        // Each sweep sample is repeated once per channel, which makes interleaved frames with the
        // same signal on both sides.
        for (const float sample : Sweep(2.0, f.Rate))
            samples.insert(samples.end(), size_t(f.Channels), sample);
        std::string file, error;
        ASSERT_TRUE(tools::EncodeVorbis(samples, f.Channels, f.Rate, f.Quality, file, error)) << error;
        COggVorbisStream reference;
        ASSERT_TRUE(reference.OpenMemory(Data(file), Size(file)));
        const std::vector<int16_t> all = DecodeAll(reference);
        // The tails below are cut from this decode, so it must first have exactly as many samples
        // as went into the encoder.
        ASSERT_EQ(all.size(), samples.size());
        const double length = 2.0;
        // The times reach from the first milliseconds to just before the end. The last one, 1.9996
        // s, leaves 18 frames at 44100 Hz and only 4 at 8000 Hz.
        for (const double seconds : {0.001, 0.0123, 0.3, 0.77777, 1.0, 1.5, length - 0.01, length - 0.0004}) {
            // The chunk size must not change where a seek lands, so each time is tried with a
            // large and a small one.
            for (const int chunk : {8192, 512}) {
                COggVorbisStream stream(chunk);
                ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
                ASSERT_TRUE(stream.Seek(seconds)) << seconds << " s";
                const std::vector<int16_t> after = DecodeAll(stream);
                // The time is cut down to a whole frame, not rounded: 0.77777 s at 44100 Hz is
                // 34299.657, so frame 34299. Seek has to cut the same way for the tails to match.
                const int64_t sample = int64_t(seconds * f.Rate);
                EXPECT_TRUE(after == Tail(all, sample, f.Channels))
                    << "seek to " << seconds << " s (chunk " << chunk << "): " << after.size() / f.Channels
                    << " frames follow, " << all.size() / f.Channels - sample << " expected";
                EXPECT_TRUE(stream.IsEnd());
            }
        }
    }
}

TEST(OggVorbisStream, SeekBelowAMillisecondFailsAndTheRewindPlaysFromTheFirstSample)
{
    const std::string file = MakeVorbisFile(Sweep(1.0, 44100), 1, 44100);
    COggVorbisStream reference;
    ASSERT_TRUE(reference.OpenMemory(Data(file), Size(file)));
    const std::vector<int16_t> all = DecodeAll(reference);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
    // Moves away from the start first, so that the Rewind below has something to undo.
    ASSERT_TRUE(stream.Seek(0.5));
    EXPECT_FALSE(stream.Seek(0.0));
    // This time would be frame 22 and is still refused, while the test above seeks to 0.001 s,
    // frame 8 at 8000 Hz. The limit lies in the time, not in the frame number.
    EXPECT_FALSE(stream.Seek(0.0005));
    // The caller then rewinds, which plays from the very first sample.
    ASSERT_TRUE(stream.Rewind());
    EXPECT_TRUE(DecodeAll(stream) == all);
}

// The pages of an Ogg file, whole.
std::vector<std::string> Pages(const std::string& file)
{
    std::vector<std::string> pages;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The buffer belongs to libogg. Pages can be taken out only after ogg_sync_wrote has told it
    // how many bytes were filled in.
    char* buffer = ogg_sync_buffer(&sync, long(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, long(file.size()));
    ogg_page page;
    // The result is 1 for a whole page, 0 when the data runs out and -1 when bytes had to be
    // skipped, so the loop ends at the first gap. The page points into libogg's buffer, hence the
    // copies.
    while (ogg_sync_pageout(&sync, &page) == 1)
        pages.emplace_back(std::string(reinterpret_cast<const char*>(page.header), size_t(page.header_len)) +
                           std::string(reinterpret_cast<const char*>(page.body), size_t(page.body_len)));
    ogg_sync_clear(&sync);
    return pages;
}

// The page moved to another logical stream, its checksum made again.
std::string WithSerial(std::string page, uint32_t serial)
{
    // Bytes 14 to 17 hold the serial number that ties a page to its logical stream.
    std::memcpy(&page[14], &serial, 4);
    ogg_page header;
    header.header = reinterpret_cast<unsigned char*>(&page[0]);
    header.header_len = 27 + static_cast<uint8_t>(page[26]);
    header.body = header.header + header.header_len;
    header.body_len = static_cast<long>(page.size()) - header.header_len;
    ogg_page_checksum_set(&header);
    return page;
}

// A 1.5 s stream played from files that hold another, longer stream as well: chained after
// it, or multiplexed page by page with it (its pages ending the file).
TEST(OggVorbisStream, OnlyTheStreamsOwnPagesCountForLengthAndSeek)
{
    const int rate = 44100;
    const std::string first = MakeVorbisFile(Sweep(1.5, rate), 1, rate);
    std::vector<float> other(size_t(3.0 * rate));
    for (size_t i = 0; i < other.size(); ++i)
        other[i] = float(0.3 * std::sin(double(i) * 0.05));
    std::vector<std::string> otherPages = Pages(MakeVorbisFile(other, 1, rate));
    // The serial number is what tells the pages of the two streams apart, so the other stream gets
    // one of its own on every page.
    for (std::string& page : otherPages)
        page = WithSerial(page, 0x51);
    const std::vector<std::string> firstPages = Pages(first);
    // With fewer pages the first stream runs out before the other, so the multiplexed file ends in
    // foreign pages.
    ASSERT_LT(firstPages.size(), otherPages.size());

    std::string chained = first;
    std::string multiplexed;
    // The multiplexed file takes page 0 of both streams, then page 1 of both, and so on. The
    // opening pages of both thus come before any other page, as Ogg asks of multiplexed streams.
    for (size_t i = 0; i < otherPages.size(); ++i) {
        chained += otherPages[i];
        if (i < firstPages.size())
            multiplexed += firstPages[i];
        multiplexed += otherPages[i];
    }
    COggVorbisStream reference;
    ASSERT_TRUE(reference.OpenMemory(Data(first), Size(first)));
    const std::vector<int16_t> all = DecodeAll(reference);

    for (const auto& [what, bytes] : {std::pair<const char*, std::string>{"chained", chained},
                                      std::pair<const char*, std::string>{"multiplexed", multiplexed}}) {
        SCOPED_TRACE(what);
        COggVorbisStream stream;
        ASSERT_TRUE(stream.OpenMemory(Data(bytes), Size(bytes)));
        // The last page in either file belongs to the 3 s stream; taking its position would give
        // 3.0.
        EXPECT_NEAR(stream.GetLength(), 1.5, 0.0001);
        EXPECT_TRUE(DecodeAll(stream) == all);
        for (const double seconds : {0.3, 1.0, 1.49}) {
            // The decode before has run to the end, so Seek must also bring a finished stream
            // back.
            ASSERT_TRUE(stream.Seek(seconds)) << seconds << " s";
            EXPECT_TRUE(DecodeAll(stream) == Tail(all, int64_t(seconds * rate), 1)) << "seek to " << seconds << " s";
        }
    }
}

TEST(OggVorbisStream, ReadingWithoutABufferDropsTheSamples)
{
    const std::string file = MakeToneFile(440, 0.5, 0.5, 2);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
    // Half a second is 22050 frames of 4 bytes, 88200 in all. Dropping 87800 still counts as
    // reading them and leaves 400 bytes, 100 frames, for the real buffer.
    EXPECT_EQ(stream.Read(nullptr, 22050 * 4 - 400), 22050 * 4 - 400);
    char buffer[8192];
    EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 400);
    EXPECT_TRUE(stream.IsEnd());
}

class OggVorbisStreamFileTest : public SoundFixture {};

TEST_F(OggVorbisStreamFileTest, OpensThroughTheFileSystemWithoutRegardToCase)
{
    WriteSound("Sounds/Tone.OGG", MakeToneFile(440, 0.5, 0.25, 1, 22050));
    COggVorbisStream stream;
    // A failed Open must leave the stream fit for the next one, as the same object is used again.
    EXPECT_FALSE(stream.Open("sounds/missing.ogg"));
    ASSERT_TRUE(stream.Open("sounds/tone.ogg"));
    EXPECT_EQ(stream.GetSampleRate(), 22050);
    EXPECT_NEAR(stream.GetLength(), 0.25, 0.001);
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    // A closed stream has nothing to go back to, so Rewind reports failure.
    EXPECT_FALSE(stream.Rewind());
}

} // namespace
} // namespace kt::sound
