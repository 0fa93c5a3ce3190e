#pragma once
#include <string>
#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>

namespace kt::sound {

// Pages and packets of one logical Ogg stream, fed from bytes in memory in fixed chunks.
class COggPageReader {
public:
    explicit COggPageReader(int chunkSize = 8192);
    ~COggPageReader();

    // Starts over on the bytes (not owned); serial -1 follows the first page's serial.
    void Init(const uint8_t* data, uint32_t size, int serial);
    // Drops the framing state and the data.
    void Clear();
    // Continues reading at a byte offset; false without data or past the end.
    bool SeekTo(uint32_t offset);
    // The next page into the current page; false at the end of the data.
    bool NextPage();
    // The next packet of the stream; false when no page is left.
    bool NextPacket(ogg_packet& packet);

    // The next page of the serial that starts before the byte offset limit; pages of
    // other logical streams (chained or multiplexed files) are passed over.
    bool NextPageOf(int serial, uint32_t limit);
    // Byte offsets of the current page's start and of the byte after it.
    uint32_t PageStart() const;
    uint32_t PageEnd() const;

    const ogg_page& GetPage() const { return m_Page; }
    bool IsEndOfData() const { return m_EndOfData; }
    int GetSerial() const { return m_StreamState.serialno; }

    COggPageReader(const COggPageReader&) = delete;
    COggPageReader& operator=(const COggPageReader&) = delete;

protected:
    ogg_stream_state m_StreamState;
    ogg_sync_state m_SyncState;
    ogg_page m_Page;
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
    bool m_EndOfData = false;
    int m_ChunkSize;
    bool m_FollowFirstSerial = false;
    bool m_HasState = false;
};

// One Ogg Vorbis file, held whole in memory, decoded on demand into 16-bit PCM
// (interleaved for stereo). Mono and stereo only.
class COggVorbisStream : public COggPageReader {
public:
    explicit COggVorbisStream(int chunkSize = 8192);
    ~COggVorbisStream();

    // Reads the whole file through the file system and sets up the decoder.
    bool Open(const char* fileName);
    // What is wrong with the file of the last Open, naming the file read: why it failed
    // ("<file> is missing", "<file> is empty", "<file> is not an Ogg Vorbis stream",
    // "<file> is cut short"), or that the file it opened is cut short (what lies before
    // the cut plays); empty for a whole file.
    const std::string& GetOpenProblem() const { return m_OpenProblem; }
    // The same over bytes the caller keeps alive while the stream is open.
    bool OpenMemory(const uint8_t* data, uint32_t size);
    void Close();
    bool Rewind();

    bool IsOpen() const { return m_Data != nullptr; }
    bool IsEnd() const { return !IsOpen() || m_End; }

    // Up to bytes of PCM into buffer (decoded and dropped when buffer is null); the
    // number written, always even.
    int Read(void* buffer, int bytes);
    // Continues at a time; false below 1 ms or when no page lies before it.
    bool Seek(double seconds);

    int GetSampleRate() const { return m_SampleRate; }
    bool IsStereo() const { return m_Stereo; }
    // Seconds, from the granule position of the stream's last page.
    double GetLength() const;

private:
    enum class ESeekLanding { Exact, PastTheEnd, Unplaced };

    bool Begin(const uint8_t* data, uint32_t size);
    // One packet into the decoder; false when it gave no block (not audio, or damaged).
    bool Synthesise(ogg_packet& packet);
    // The page of the stream, before the byte limit, with the greatest granule position
    // not above the sample; false when none qualifies.
    bool FindPageBefore(int64_t sample, uint32_t limit, uint32_t& offset, int64_t& granule);
    // Restarts the decoder on the page at the offset and decodes on to the sample: Unplaced
    // when no packet of that page reached the decoder, so the samples' places are unknown.
    ESeekLanding DecodeFromPage(uint32_t offset, uint32_t limit, int64_t sample);
    // Decodes and drops samples (per channel); false when the stream ends first.
    bool DropFrames(int64_t frames);
    bool SetUpDecoder();
    void ClearDecoder();

    const uint8_t* m_FileData = nullptr; // from the file system, released through it
    bool m_FromFileSystem = false;
    std::string m_OpenProblem;
    bool m_HeadersCut = false; // the last SetUpDecoder ran out of data inside the headers
    bool m_End = false;
    vorbis_info m_Info;
    vorbis_comment m_Comment;
    vorbis_dsp_state m_Dsp;
    vorbis_block m_Block;
    bool m_DecoderReady = false; // dsp and block were initialised
    bool m_InfoReady = false;    // info and comment were initialised
    int m_SampleRate = 0;
    bool m_Stereo = false;
};

} // namespace kt::sound
