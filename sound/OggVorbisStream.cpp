#include "sound/OggVorbisStream.h"

#include "core/diag/Log.h"
#include "core/diag/MessageBox.h"
#include "core/fs/FileSystem.h"

#include <algorithm>
#include <cstring>

namespace kt::sound {
namespace {

const char* const kChannel = "sound";

int16_t ToSample(float value)
{
    const float scaled = value * 32768.0f;
    if (!(scaled > -32768.0f)) // also NaN
        return -32768;
    if (scaled >= 32767.0f)
        return 32767;
    return static_cast<int16_t>(scaled);
}

// Where one logical stream ends: just after its end-of-stream page, or after its last
// page when the file ends without one, and the last granule position it gave.
struct SStreamEnd {
    bool Found = false;
    uint32_t Offset = 0;
    int64_t Granule = -1;
    bool EndOfStream = false; // the last page is marked as the stream's end: nothing was cut off
};

// Searched from the end of the data back, a chunk at a time, each chunk's pages read once:
// in a chained file the stream's pages may lie far from the end.
SStreamEnd FindStreamEnd(const uint8_t* data, uint32_t size, int serial, int chunkSize)
{
    SStreamEnd end;
    COggPageReader reader(chunkSize);
    reader.Init(data, size, serial);
    const uint32_t chunk = static_cast<uint32_t>(chunkSize);
    uint32_t windowEnd = size;
    uint32_t offset = size > chunk ? size - chunk : 0;
    for (;;) {
        // The stream's pages that start in this chunk, up to its end-of-stream page.
        bool any = false;
        bool eos = false;
        uint32_t lastEnd = 0;
        int64_t granule = -1;
        if (reader.SeekTo(offset)) {
            while (reader.NextPageOf(serial, windowEnd)) {
                const ogg_page& page = reader.GetPage();
                any = true;
                lastEnd = reader.PageEnd();
                if (ogg_page_granulepos(&page) >= 0)
                    granule = ogg_page_granulepos(&page);
                eos = ogg_page_eos(&page) != 0;
                if (eos)
                    break;
            }
        }
        if (any && !end.Found) {
            end.Found = true;
            end.Offset = lastEnd;
            end.EndOfStream = eos;
        }
        // A last page that ends no packet carries no position: the one before it tells.
        if (end.Found && end.Granule < 0)
            end.Granule = granule;
        if ((end.Found && end.Granule >= 0) || offset == 0)
            return end;
        windowEnd = offset;
        offset = offset > chunk ? offset - chunk : 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Page reader

COggPageReader::COggPageReader(int chunkSize) : m_ChunkSize(chunkSize > 0 ? chunkSize : 8192)
{
    std::memset(&m_StreamState, 0, sizeof(m_StreamState));
    std::memset(&m_SyncState, 0, sizeof(m_SyncState));
    std::memset(&m_Page, 0, sizeof(m_Page));
}

COggPageReader::~COggPageReader()
{
    Clear();
}

void COggPageReader::Clear()
{
    if (m_HasState) {
        ogg_stream_clear(&m_StreamState);
        ogg_sync_clear(&m_SyncState);
        m_HasState = false;
    }
    std::memset(&m_Page, 0, sizeof(m_Page));
    m_Data = nullptr;
    m_Size = 0;
    m_Position = 0;
    m_EndOfData = false;
    m_FollowFirstSerial = false;
}

void COggPageReader::Init(const uint8_t* data, uint32_t size, int serial)
{
    Clear();
    m_Data = data;
    m_Size = data ? size : 0;
    ogg_stream_init(&m_StreamState, serial);
    ogg_sync_init(&m_SyncState);
    m_HasState = true;
    m_FollowFirstSerial = serial == -1;
}

bool COggPageReader::SeekTo(uint32_t offset)
{
    if (!m_Data || offset > m_Size)
        return false;
    m_Position = offset;
    ogg_sync_reset(&m_SyncState);
    ogg_stream_reset(&m_StreamState);
    m_EndOfData = false;
    return true;
}

bool COggPageReader::NextPage()
{
    if (!m_HasState)
        return false;
    for (;;) {
        const int result = ogg_sync_pageout(&m_SyncState, &m_Page);
        if (result == 1)
            return true;
        if (result < 0)
            continue; // skipped bytes before a page
        if (m_Position >= m_Size) {
            m_EndOfData = true;
            return false;
        }
        const uint32_t feed = std::min<uint32_t>(static_cast<uint32_t>(m_ChunkSize), m_Size - m_Position);
        char* buffer = ogg_sync_buffer(&m_SyncState, feed);
        if (!buffer)
            return false;
        std::memcpy(buffer, m_Data + m_Position, feed);
        ogg_sync_wrote(&m_SyncState, feed);
        m_Position += feed;
    }
}

bool COggPageReader::NextPageOf(int serial, uint32_t limit)
{
    while (NextPage()) {
        if (PageStart() >= limit)
            return false;
        if (ogg_page_serialno(&m_Page) == serial)
            return true;
    }
    return false;
}

uint32_t COggPageReader::PageEnd() const
{
    if (!m_HasState)
        return 0;
    // The bytes fed to the sync layer that it has not handed out yet follow the page.
    return m_Position - static_cast<uint32_t>(m_SyncState.fill - m_SyncState.returned);
}

uint32_t COggPageReader::PageStart() const
{
    const uint32_t end = PageEnd();
    const uint32_t length = static_cast<uint32_t>(m_Page.header_len + m_Page.body_len);
    return end > length ? end - length : 0;
}

bool COggPageReader::NextPacket(ogg_packet& packet)
{
    if (!m_Data)
        return false;
    for (;;) {
        const int result = ogg_stream_packetout(&m_StreamState, &packet);
        if (result == 1)
            return true;
        if (result < 0)
            continue; // a gap in the data
        if (!NextPage())
            return false;
        if (m_FollowFirstSerial)
            ogg_stream_reset_serialno(&m_StreamState, ogg_page_serialno(&m_Page));
        if (ogg_page_serialno(&m_Page) != m_StreamState.serialno)
            continue; // another logical stream
        if (ogg_stream_pagein(&m_StreamState, &m_Page) != 0)
            core::CLog::Instance().Print(kChannel, core::LogWarning, "ogg_stream_pagein failed");
    }
}

// ---------------------------------------------------------------------------------------
// Vorbis stream

COggVorbisStream::COggVorbisStream(int chunkSize) : COggPageReader(chunkSize)
{
    std::memset(&m_Info, 0, sizeof(m_Info));
    std::memset(&m_Comment, 0, sizeof(m_Comment));
    std::memset(&m_Dsp, 0, sizeof(m_Dsp));
    std::memset(&m_Block, 0, sizeof(m_Block));
}

COggVorbisStream::~COggVorbisStream()
{
    Close();
}

bool COggVorbisStream::Open(const char* fileName)
{
    Close();
    m_OpenProblem.clear();
    if (!fileName)
        return false;
    uint32_t size = 0;
    core::SUnreadFile unread;
    const uint8_t* bytes = core::CFileSystem::Instance().ReadFile(fileName, size, &unread);
    if (!bytes) {
        m_OpenProblem = unread.Path.empty() ? std::string(fileName) + " is missing" : unread.Path + " " + unread.What;
        return false;
    }
    m_FileData = bytes;
    m_FromFileSystem = true;
    const std::string name = core::CFileSystem::NameOfRead(bytes, fileName);
    if (size == 0) {
        m_OpenProblem = name + " is empty"; // an empty entry of a pack
        Close();
        return false;
    }
    if (!Begin(bytes, size)) {
        m_OpenProblem = name + (m_HeadersCut ? " is cut short" : " is not an Ogg Vorbis stream");
        return false;
    }
    // What lies before the cut plays; the file is still named.
    if (!FindStreamEnd(m_Data, m_Size, GetSerial(), m_ChunkSize).EndOfStream)
        m_OpenProblem = name + " is cut short";
    return true;
}

bool COggVorbisStream::OpenMemory(const uint8_t* data, uint32_t size)
{
    Close();
    m_FileData = data;
    return Begin(data, size);
}

bool COggVorbisStream::Begin(const uint8_t* data, uint32_t size)
{
    if (data) {
        COggPageReader::Init(data, size, -1);
        if (SetUpDecoder())
            return true;
    }
    Close();
    return false;
}

void COggVorbisStream::Close()
{
    if (m_FileData && m_FromFileSystem)
        core::CFileSystem::Instance().ReleaseFile(m_FileData);
    m_FileData = nullptr;
    m_FromFileSystem = false;
    ClearDecoder();
    COggPageReader::Clear();
    m_SampleRate = 0;
    m_Stereo = false;
    m_End = false;
}

bool COggVorbisStream::Rewind()
{
    if (!IsOpen())
        return false;
    const uint8_t* data = m_Data;
    const uint32_t size = m_Size;
    ClearDecoder();
    COggPageReader::Init(data, size, -1);
    if (!SetUpDecoder()) {
        Close();
        return false;
    }
    return true;
}

void COggVorbisStream::ClearDecoder()
{
    if (m_DecoderReady) {
        vorbis_block_clear(&m_Block);
        vorbis_dsp_clear(&m_Dsp);
        m_DecoderReady = false;
    }
    if (m_InfoReady) {
        vorbis_comment_clear(&m_Comment);
        vorbis_info_clear(&m_Info);
        m_InfoReady = false;
    }
}

bool COggVorbisStream::SetUpDecoder()
{
    m_End = false;
    vorbis_info_init(&m_Info);
    vorbis_comment_init(&m_Comment);
    m_InfoReady = true;
    int headers = 0;
    bool anyPacket = false;
    ogg_packet packet;
    m_HeadersCut = false;
    while (NextPacket(packet)) {
        anyPacket = true;
        if (headers == 0) {
            if (!vorbis_synthesis_idheader(&packet))
                continue;
            m_FollowFirstSerial = false; // stay on the stream of the first header
        }
        if (vorbis_synthesis_headerin(&m_Info, &m_Comment, &packet) != 0)
            return false;
        if (++headers < 3)
            continue;
        if (m_Info.channels != 1 && m_Info.channels != 2)
            return false;
        if (vorbis_synthesis_init(&m_Dsp, &m_Info) != 0)
            return false;
        if (vorbis_block_init(&m_Dsp, &m_Block) != 0) {
            vorbis_dsp_clear(&m_Dsp);
            return false;
        }
        m_DecoderReady = true;
        m_Stereo = m_Info.channels == 2;
        m_SampleRate = static_cast<int>(m_Info.rate);
        return m_SampleRate > 0;
    }
    // Out of data before the three headers were whole: cut short after the first header,
    // or inside the first page of what starts as an Ogg file.
    const bool startsAsOgg = m_Size >= 4 && std::memcmp(m_Data, "OggS", 4) == 0;
    m_HeadersCut = m_EndOfData && (headers > 0 || (!anyPacket && startsAsOgg));
    return false;
}

int COggVorbisStream::Read(void* buffer, int bytes)
{
    if (IsEnd() || !m_DecoderReady || bytes <= 0)
        return 0;
    const int channels = m_Info.channels;
    int16_t* out = static_cast<int16_t*>(buffer);
    int samplesLeft = bytes / 2;
    int written = 0;
    while (samplesLeft >= channels) {
        float** pcm = nullptr;
        const int pending = vorbis_synthesis_pcmout(&m_Dsp, &pcm);
        if (pending > 0) {
            const int frames = std::min(pending, samplesLeft / channels);
            if (out) {
                for (int frame = 0; frame < frames; ++frame) {
                    for (int channel = 0; channel < channels; ++channel)
                        *out++ = ToSample(pcm[channel][frame]);
                }
            }
            vorbis_synthesis_read(&m_Dsp, frames);
            samplesLeft -= frames * channels;
            written += frames * channels;
            continue;
        }
        ogg_packet packet;
        if (!NextPacket(packet))
            break;
        Synthesise(packet);
    }
    if (m_EndOfData && vorbis_synthesis_pcmout(&m_Dsp, nullptr) <= 0)
        m_End = true;
    return written * 2;
}

bool COggVorbisStream::Synthesise(ogg_packet& packet)
{
    const int result = vorbis_synthesis(&m_Block, &packet);
    if (result == OV_ENOTAUDIO)
        return false;
    if (result != 0) {
        core::CLog::Instance().Print(kChannel, core::LogWarning, "vorbis_synthesis failed");
        return false;
    }
    if (vorbis_synthesis_blockin(&m_Dsp, &m_Block) != 0) {
        core::CLog::Instance().Print(kChannel, core::LogWarning, "vorbis_synthesis_blockin failed");
        return false;
    }
    return true;
}

// The sample lands exactly, whatever the page: after a restart the decoder's first packet
// only primes it, so the found page's own packets are decoded and their sound dropped;
// the last of them gives the place of what follows. Only the stream's own pages count,
// up to its end-of-stream page (a chained or multiplexed file holds other streams).
bool COggVorbisStream::Seek(double seconds)
{
    if (!m_DecoderReady || !(seconds >= 0.001))
        return false;
    const int64_t target = static_cast<int64_t>(seconds * m_SampleRate);
    const SStreamEnd end = FindStreamEnd(m_Data, m_Size, GetSerial(), m_ChunkSize);
    const uint32_t limit = end.Found ? end.Offset : m_Size;
    int64_t before = target;
    for (;;) {
        uint32_t offset = 0;
        int64_t granule = 0;
        if (!FindPageBefore(before, limit, offset, granule)) {
            if (before == target) {
                core::ShowMessageBox("Error", "Audio seek to time failed.");
                return false;
            }
            break;
        }
        if (granule == 0)
            break; // the headers' page: nothing to gain over decoding from the start
        const ESeekLanding landing = DecodeFromPage(offset, limit, target);
        if (landing != ESeekLanding::Unplaced)
            return landing == ESeekLanding::Exact;
        before = granule - 1; // a page whose only packet began on the page before: go further back
    }
    // From the first sample, as a plain decode would.
    return Rewind() && DropFrames(target);
}

bool COggVorbisStream::FindPageBefore(int64_t sample, uint32_t limit, uint32_t& offset, int64_t& granule)
{
    uint32_t low = 0;
    uint32_t high = limit;
    bool found = false;
    const int serial = GetSerial();
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        const bool page = SeekTo(middle) && NextPageOf(serial, limit);
        const int64_t position = page ? ogg_page_granulepos(&m_Page) : 0;
        if (page && position <= sample) {
            // A page that ends no packet carries -1; it says nothing about its time.
            if (position >= 0 && (!found || position > granule)) {
                found = true;
                offset = middle;
                granule = position;
            }
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return found;
}

COggVorbisStream::ESeekLanding COggVorbisStream::DecodeFromPage(uint32_t offset, uint32_t limit, int64_t sample)
{
    m_End = false;
    if (!SeekTo(offset) || !NextPageOf(GetSerial(), limit))
        return ESeekLanding::Unplaced;
    vorbis_synthesis_restart(&m_Dsp);
    if (ogg_stream_pagein(&m_StreamState, &m_Page) != 0)
        return ESeekLanding::Unplaced;
    bool placed = false;
    int64_t position = 0; // of the first pending frame, once placed
    for (;;) {
        const int pending = vorbis_synthesis_pcmout(&m_Dsp, nullptr);
        if (placed) {
            if (position > sample)
                return ESeekLanding::Unplaced;
            const int take = static_cast<int>(std::min<int64_t>(pending, sample - position));
            vorbis_synthesis_read(&m_Dsp, take);
            position += take;
            if (position == sample)
                return ESeekLanding::Exact;
        } else if (pending > 0) {
            vorbis_synthesis_read(&m_Dsp, pending);
        }
        ogg_packet packet;
        if (!NextPacket(packet))
            return placed ? ESeekLanding::PastTheEnd : ESeekLanding::Unplaced;
        // The last packet of the stream may be trimmed, so its position places nothing.
        if (Synthesise(packet) && packet.granulepos >= 0 && !packet.e_o_s) {
            placed = true;
            position = packet.granulepos - vorbis_synthesis_pcmout(&m_Dsp, nullptr);
        }
    }
}

bool COggVorbisStream::DropFrames(int64_t frames)
{
    int64_t drop = frames * 2 * m_Info.channels;
    while (drop > 0) {
        const int chunk = static_cast<int>(std::min<int64_t>(drop, 1 << 20));
        const int read = Read(nullptr, chunk);
        if (read <= 0)
            return false;
        drop -= read;
    }
    return true;
}

double COggVorbisStream::GetLength() const
{
    if (!m_Data || m_SampleRate <= 0)
        return 0.0;
    const SStreamEnd end = FindStreamEnd(m_Data, m_Size, GetSerial(), m_ChunkSize);
    if (end.Granule < 0)
        return 0.0;
    return static_cast<double>(end.Granule) / m_SampleRate;
}

} // namespace kt::sound
