/*
 * Turns an Ogg file held in memory into Theora pictures, one packet at a time. Open reads the
 * file, picks the video stream and starts the decoder; after that FeedData copies chunks into the
 * sync layer, pages pass from there to the stream, and packets to the decoder. The duration search
 * uses the same sync layer, so it throws away the place that decoding had reached. The m_Has flags
 * record which library states have been set up, which lets Close run from any stage of a failed
 * open.
 */
#include "graphics/video/TheoraStream.h"

#include "core/diag/Log.h"
#include "core/fs/FileSystem.h"
#include "graphics/video/YuvConversion.h"

#include <algorithm>
#include <cstring>

namespace kt::graphics {
namespace {

const char* const kChannel = "video";
constexpr size_t kLargeChunk = 32768;
constexpr int kDurationSteps = 16;
constexpr size_t kDurationStep = 4096;

// An eighth of the size rounded up to a power of two, and at least one byte: 20000 rounds up to
// 32768 and gives chunks of 4096. From 65536 bytes on the chunk stays at kLargeChunk.
size_t ChunkSize(size_t size)
{
    if (size >= 65536)
        return kLargeChunk;
    size_t power = 1;
    while (power < size)
        power <<= 1;
    return std::max<size_t>(power / 8, 1);
}

} // namespace

CTheoraStream::~CTheoraStream() { Close(); }

bool CTheoraStream::Open(const char* fileName)
{
    // Besides releasing an earlier file, this clears m_HasStream, which ReadHeaders needs false to
    // accept a video stream.
    Close();
    if (!fileName)
        return false;
    uint32_t size = 0;
    core::SUnreadFile unread;
    m_Data = core::CFileSystem::Instance().ReadFile(fileName, size, &unread);
    if (!m_Data) {
        if (unread.Path.empty())
            unread = {fileName, "is missing"};
        core::CLog::Instance().Print(kChannel, core::LogError, "Cannot read video \"%s\": it %s",
                                     unread.Path.c_str(), unread.What.c_str());
        Close();
        return false;
    }
    // A language copy is the file read, and the one named.
    m_Name = core::CFileSystem::NameOfRead(m_Data, fileName);
    fileName = m_Name.c_str();
    m_Size = size;
    m_Cursor = 0;
    m_Chunk = ChunkSize(m_Size);
    ogg_sync_init(&m_Sync);
    // One flag stands for the sync state, the comment and the info, so all three are set up before
    // ReadHeaders can fail and Close clears them together.
    m_HasSync = true;
    theora_comment_init(&m_Comment);
    theora_info_init(&m_Info);
    if (!ReadHeaders()) {
        core::CLog::Instance().Print(kChannel, core::LogError, "No usable Theora stream in \"%s\"", fileName);
        Close();
        return false;
    }
    // Other chroma layouts would convert to wrong colours, huge frames would only exhaust
    // memory.
    if (m_Info.pixelformat != OC_PF_420 || m_Info.width == 0 || m_Info.height == 0 ||
        m_Info.width > uint32_t(kMaxSide) || m_Info.height > uint32_t(kMaxSide)) {
        core::CLog::Instance().Print(kChannel, core::LogError,
                                     "Theora video \"%s\" is %ux%u in pixel format %d; only 4:2:0 plays", fileName,
                                     unsigned(m_Info.width), unsigned(m_Info.height), int(m_Info.pixelformat));
        Close();
        return false;
    }
    m_Open = true;
    if (theora_decode_init(&m_State, &m_Info) != 0) {
        core::CLog::Instance().Print(kChannel, core::LogError, "Cannot start the Theora decoder for \"%s\"",
                                     fileName);
        Close();
        return false;
    }
    m_HasDecoder = true;
    return true;
}

// Works in two stages: the beginning pages decide which stream is the video, then packets of that
// stream are read until all three Theora headers are in. Running out of data in either stage fails
// the open.
bool CTheoraStream::ReadHeaders()
{
    int headers = 0;
    // Beginning pages: the first stream whose first packet is a Theora header is the video.
    for (bool begun = true; begun;) {
        if (ogg_sync_pageout(&m_Sync, &m_Page) <= 0) {
            if (FeedData() == 0)
                return false;
            continue;
        }
        // Ogg puts the beginning pages of all streams before any other page, so this page ends the
        // search. It may already carry the next headers, so it goes to the stream instead of being
        // dropped.
        if (!ogg_page_bos(&m_Page)) {
            if (!m_HasStream)
                return false;
            ogg_stream_pagein(&m_Stream, &m_Page);
            begun = false;
            continue;
        }
        // The codec shows only in the first packet, so each beginning page gets a trial stream of
        // its own. Once a video is chosen, the trial streams of later pages are just cleared.
        ogg_stream_state test;
        ogg_stream_init(&test, ogg_page_serialno(&m_Page));
        ogg_stream_pagein(&test, &m_Page);
        if (!m_HasStream && ogg_stream_packetout(&test, &m_Packet) > 0 &&
            theora_decode_header(&m_Info, &m_Comment, &m_Packet) >= 0) {
            // A plain struct copy hands the trial stream's buffers to m_Stream. Clearing test here
            // as well would free them while they are in use.
            m_Stream = test;
            m_HasStream = true;
            headers = 1;
        } else {
            ogg_stream_clear(&test);
        }
    }
    while (headers < 3) {
        const int got = ogg_stream_packetout(&m_Stream, &m_Packet);
        if (got < 0)
            return false;
        if (got > 0) {
            if (theora_decode_header(&m_Info, &m_Comment, &m_Packet) < 0)
                return false;
            ++headers;
            continue;
        }
        if (ogg_sync_pageout(&m_Sync, &m_Page) > 0) {
            ogg_stream_pagein(&m_Stream, &m_Page);
        } else if (FeedData() == 0) {
            return false;
        }
    }
    return true;
}

// Each library state is released only if its flag is set, so failed opens, repeated calls and the
// destructor can all come here. Zeroing the structs and flags afterwards keeps a second call from
// releasing anything twice.
void CTheoraStream::Close()
{
    if (m_HasStream)
        ogg_stream_clear(&m_Stream);
    if (m_HasDecoder)
        theora_clear(&m_State);
    if (m_HasSync) {
        theora_comment_clear(&m_Comment);
        theora_info_clear(&m_Info);
        ogg_sync_clear(&m_Sync);
    }
    if (m_Data)
        core::CFileSystem::Instance().ReleaseFile(m_Data);
    m_Stream = ogg_stream_state{};
    m_Sync = ogg_sync_state{};
    m_Page = ogg_page{};
    m_Packet = ogg_packet{};
    m_Comment = theora_comment{};
    m_Info = theora_info{};
    m_State = theora_state{};
    m_Data = nullptr;
    m_Cursor = m_Size = m_Chunk = 0;
    m_FrameTime = m_NextFrameTime = 0;
    m_End = m_Open = m_HasStream = m_HasDecoder = m_HasSync = m_HasPicture = false;
    m_PacketCount = 0;
}

size_t CTheoraStream::FeedData()
{
    // The last chunk is whatever remains: 20000 bytes go in as four chunks of 4096 and one of
    // 3616.
    const size_t n = std::min(m_Chunk, m_Size - m_Cursor);
    if (n == 0)
        return 0;
    char* buffer = ogg_sync_buffer(&m_Sync, long(n));
    // Callers take 0 as the end of the data, so a refused buffer ends decoding too; the cursor
    // stays where it was.
    if (!buffer)
        return 0;
    std::memcpy(buffer, m_Data + m_Cursor, n);
    ogg_sync_wrote(&m_Sync, long(n));
    m_Cursor += n;
    return n;
}

CTheoraStream::EStep CTheoraStream::DecodeNextFrame()
{
    if (!m_HasDecoder)
        return StepEnd;
    for (;;) {
        // Packets already queued are used up first. Only when the stream has none is another chunk
        // fed, and every page it completes is passed on before asking again.
        const int got = ogg_stream_packetout(&m_Stream, &m_Packet);
        if (got > 0)
            break;
        if (got < 0)
            continue; // a hole in the data: the next packet follows it
        if (FeedData() == 0) {
            m_End = true;
            return StepEnd;
        }
        while (ogg_sync_pageout(&m_Sync, &m_Page) > 0)
            ogg_stream_pagein(&m_Stream, &m_Page); // pages of other streams are refused
    }
    // Counted before decoding, so packets the decoder refuses are in the count as well.
    ++m_PacketCount;
    // Header packets and damaged ones are passed over (OC_BADPACKET and kin).
    if (theora_decode_packetin(&m_State, &m_Packet) < 0)
        return StepNotVideo;
    // An empty packet repeats the last picture; before the first real one there is none, and
    // the decoder would hand out a stale pointer.
    if (m_Packet.bytes > 0)
        m_HasPicture = true;
    // The granule time is when the picture ends; it shows from its start.
    const ogg_int64_t frame = theora_granule_frame(&m_State, m_State.granulepos);
    // A negative frame means the decoder has no granule position to go by; both times then keep
    // their last values.
    if (frame >= 0) {
        m_FrameTime = FrameStart(frame);
        m_NextFrameTime = FrameStart(frame + 1);
    }
    return StepFrame;
}

// Multiplies before cutting to whole milliseconds, so rounding does not add up from picture to
// picture: at 30000/1001 pictures a second, picture 30 starts at 1001 ms. A zero numerator gives 0
// instead of a division by zero.
int64_t CTheoraStream::FrameStart(int64_t frame) const
{
    if (m_Info.fps_numerator == 0)
        return 0;
    return int64_t(double(frame) * 1000.0 * m_Info.fps_denominator / m_Info.fps_numerator);
}

// The planes point into the decoder's own memory, so they must be converted before the next packet
// or a Restart. The size has to match the headers because callers reuse a frame buffer allocated
// for an earlier picture.
bool CTheoraStream::GetPicture(yuv_buffer& picture)
{
    return m_HasDecoder && m_HasPicture && theora_decode_YUVout(&m_State, &picture) == 0 && picture.y_width == int(m_Info.width) &&
           picture.y_height == int(m_Info.height);
}

bool CTheoraStream::ConvertFrame(std::unique_ptr<uint8_t[]>& frame)
{
    yuv_buffer picture;
    if (!GetPicture(picture))
        return false;
    if (!frame) {
        const size_t bytes = size_t(picture.y_width) * size_t(picture.y_height) * 4;
        frame = std::make_unique<uint8_t[]>(bytes);
        std::memset(frame.get(), 0xFF, bytes);
    }
    ConvertTheoraFrame(frame.get(), &picture);
    return true;
}

// Searches back from the end of the file in growing tails, 4096 bytes, then 8192, up to 65536,
// until one holds a page of the video that carries a time. Within a tail the last such page wins.
int64_t CTheoraStream::ComputeDuration()
{
    int64_t duration = 0;
    const int serial = m_Stream.serialno;
    for (int i = 1; i <= kDurationSteps && duration == 0 && m_HasDecoder; ++i) {
        // Never more than the file: small files are searched whole.
        const size_t tail = std::min(size_t(i) * kDurationStep, m_Size);
        // Each tail starts earlier than the one before, so the bytes left from the last pass must
        // go first.
        ogg_sync_reset(&m_Sync);
        char* buffer = ogg_sync_buffer(&m_Sync, long(tail));
        if (!buffer)
            break;
        std::memcpy(buffer, m_Data + (m_Size - tail), tail);
        ogg_sync_wrote(&m_Sync, long(tail));
        // Page boundaries are found by the seek; the last video page's time is the end.
        ogg_page page;
        bool found = false;
        ogg_int64_t granule = -1;
        for (;;) {
            // Zero means the tail is used up; a negative result counts bytes skipped while looking
            // for a page, and the search goes on. A granule position of -1 marks a page on which
            // no packet ends, so it gives no time.
            const long got = ogg_sync_pageseek(&m_Sync, &page);
            if (got == 0)
                break;
            if (got > 0 && ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) >= 0) {
                granule = ogg_page_granulepos(&page);
                found = true;
            }
        }
        if (found)
            duration = int64_t(theora_granule_time(&m_State, granule) * 1000.0);
        if (tail == m_Size)
            break;
    }
    // The sync layer still holds the tail, and decoding would otherwise go on from there.
    Rewind();
    return duration;
}

// Resets the feeding and the times but not the decoder, which still holds its reference pictures;
// Restart replaces that as well.
void CTheoraStream::Rewind()
{
    ogg_sync_reset(&m_Sync);
    if (m_HasStream)
        ogg_stream_reset(&m_Stream);
    m_Cursor = 0;
    m_FrameTime = 0;
    m_NextFrameTime = 0;
    m_End = false;
}

// At 25 pictures a second and a time of 100, it stops once the next picture starts at 120, leaving
// the one from 80 showing. The result is also true when the only step met the end of the data, so
// a caller may convert the same picture again.
bool CTheoraStream::DecodeUntil(int64_t timeMs)
{
    bool decoded = false;
    while (!m_End && m_NextFrameTime <= timeMs) {
        DecodeNextFrame();
        decoded = true;
    }
    return decoded;
}

void CTheoraStream::Restart()
{
    if (!m_HasDecoder)
        return;
    Rewind();
    theora_clear(&m_State);
    m_State = theora_state{};
    m_HasPicture = false;
    if (theora_decode_init(&m_State, &m_Info) != 0) {
        // Keeps Close from clearing a decoder that did not start, and makes later decoding steps
        // return StepEnd.
        m_HasDecoder = false;
        return;
    }
    // The header packets come again first and are refused by the decoder.
    while (DecodeNextFrame() == StepNotVideo) {
    }
}

} // namespace kt::graphics
