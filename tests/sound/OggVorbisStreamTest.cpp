#include "sound/OggVorbisStream.h"
#include "tests/sound/SoundTestSupport.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>

namespace kt::sound {
namespace {

using namespace test;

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
        samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * (200 * t + 150 * t * t)));
    }
    return samples;
}

std::vector<int16_t> DecodeAll(COggVorbisStream& stream)
{
    std::vector<int16_t> all;
    int16_t buffer[4096];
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
    while (!stream.IsEnd()) {
        last = stream.Read(buffer.data(), 8192);
        ASSERT_EQ(last % 4, 0);
        total += last;
        ++reads;
        if (!stream.IsEnd()) {
            ASSERT_EQ(last, 8192) << "read " << reads << " came short before the end";
        }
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
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
    const std::string file = MakeVorbisFile(square, 1);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
    EXPECT_FALSE(stream.IsStereo());
    const std::vector<int16_t> pcm = DecodeAll(stream);
    ASSERT_EQ(pcm.size(), square.size());
    EXPECT_EQ(*std::max_element(pcm.begin(), pcm.end()), 32767);
    EXPECT_EQ(*std::min_element(pcm.begin(), pcm.end()), -32768);
}

TEST(OggVorbisStream, RefusesWhatIsNotMonoOrStereoVorbis)
{
    const std::string threeChannels = MakeToneFile(440, 0.5, 0.2, 3);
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
    const size_t last = file.rfind("OggS");
    EXPECT_NE(last, std::string::npos);
    ogg_page page;
    page.header = reinterpret_cast<unsigned char*>(&file[last]);
    page.header_len = 27 + static_cast<uint8_t>(file[last + 26]);
    page.body = page.header + page.header_len;
    page.body_len = static_cast<long>(file.size() - last - page.header_len);
    page.header[5] &= ~0x04;
    ogg_page_checksum_set(&page);
    return file;
}

TEST(OggVorbisStream, LengthComesFromTheLastPage)
{
    const std::string file = MakeToneFile(440, 0.5, 2.0, 2);
    for (const std::string& bytes : {file, WithoutEndOfStream(file)}) {
        COggVorbisStream stream;
        ASSERT_TRUE(stream.OpenMemory(Data(bytes), Size(bytes)));
        EXPECT_NEAR(stream.GetLength(), 2.0, 0.001);
    }
    // A small chunk makes the search step back over several chunks.
    COggVorbisStream small(512);
    ASSERT_TRUE(small.OpenMemory(Data(file), Size(file)));
    EXPECT_NEAR(small.GetLength(), 2.0, 0.001);
}

TEST(OggVorbisStream, SeekContinuesAtTheTimeAndBelowAMillisecondFails)
{
    const int rate = 44100;
    const std::string file = MakeVorbisFile(Sweep(3.0, rate), 1, rate);
    COggVorbisStream reference;
    ASSERT_TRUE(reference.OpenMemory(Data(file), Size(file)));
    const std::vector<int16_t> all = DecodeAll(reference);
    ASSERT_EQ(all.size(), size_t(3 * rate));

    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
    ASSERT_TRUE(stream.Seek(1.0));
    std::vector<int16_t> after(2048);
    ASSERT_EQ(stream.Read(after.data(), 4096), 4096);
    // Where in the reference the seeked samples lie.
    size_t best = 0;
    double bestError = 1e300;
    for (size_t at = rate - 4096; at < size_t(rate + 4096); ++at) {
        double error = 0;
        for (size_t i = 0; i < after.size(); ++i)
            error += std::fabs(double(after[i]) - all[at + i]);
        if (error < bestError) {
            bestError = error;
            best = at;
        }
    }
    EXPECT_NEAR(double(best), double(rate), 2048.0);
    EXPECT_LT(bestError / after.size(), 200.0); // the same samples, not merely similar

    EXPECT_FALSE(stream.Seek(0.0));
    EXPECT_FALSE(stream.Seek(0.0005));
    // The caller then rewinds, which plays from the very first sample.
    ASSERT_TRUE(stream.Rewind());
    std::vector<int16_t> first(512);
    ASSERT_EQ(stream.Read(first.data(), 1024), 1024);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), all.begin()));
}

TEST(OggVorbisStream, ReadingWithoutABufferDropsTheSamples)
{
    const std::string file = MakeToneFile(440, 0.5, 0.5, 2);
    COggVorbisStream stream;
    ASSERT_TRUE(stream.OpenMemory(Data(file), Size(file)));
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
    EXPECT_FALSE(stream.Open("sounds/missing.ogg"));
    ASSERT_TRUE(stream.Open("sounds/tone.ogg"));
    EXPECT_EQ(stream.GetSampleRate(), 22050);
    EXPECT_NEAR(stream.GetLength(), 0.25, 0.001);
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.Rewind());
}

} // namespace
} // namespace kt::sound
