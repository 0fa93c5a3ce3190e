#pragma once
#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kt::graphics {

// One Ogg Theora file, read whole through the file system and fed to the Ogg layer in
// chunks. Decoding is lazy and main-thread only: each step decodes one packet.
class CTheoraStream {
public:
    // Frames larger than this on a side are refused at open.
    static constexpr int kMaxSide = 8192;

    enum EStep { StepFrame, StepNotVideo, StepEnd };

    CTheoraStream() = default;
    ~CTheoraStream();
    CTheoraStream(const CTheoraStream&) = delete;
    CTheoraStream& operator=(const CTheoraStream&) = delete;

    // Reads the headers; logs why it fails and keeps nothing then. A file that is there and
    // cannot be played, or plays only in part (cut short), is told to the player once
    // (see core/diag/UnreadableFiles.h).
    bool Open(const char* fileName);
    void Close();
    bool IsOpen() const { return m_Open; }

    // Copies the next chunk into the sync layer; the bytes fed, 0 at the end of the data.
    size_t FeedData();
    // The next video packet; at the end of the data sets the end flag.
    EStep DecodeNextFrame();
    // Decodes while the next picture starts at or before the time and the data lasts, so
    // each picture shows from its start; true when it decoded anything.
    bool DecodeUntil(int64_t timeMs);
    // The decoded picture into 32-bit pixels at the luma size, allocating them (opaque
    // white) on first use; false when the decoder has no picture.
    bool ConvertFrame(std::unique_ptr<uint8_t[]>& frame);
    // The picture for a conversion with alpha; false when there is none.
    bool GetPicture(yuv_buffer& picture);
    // The time of the last video page, in milliseconds; 0 when none is found near the
    // end of the file. Leaves the stream at its start.
    int64_t ComputeDuration();
    // Back to the first picture: the streams reset, the data fed again from its start, and
    // packets decoded up to the first picture.
    void Restart();

    // When the last decoded picture starts showing, in milliseconds.
    int64_t GetFrameTime() const { return m_FrameTime; }
    bool IsAtEnd() const { return m_End; }
    void ClearEnd() { m_End = false; }
    int GetLumaWidth() const { return int(m_Info.width); }
    int GetLumaHeight() const { return int(m_Info.height); }
    size_t GetChunkSize() const { return m_Chunk; }
    // Packets given to the decoder since opening.
    uint64_t GetPacketCount() const { return m_PacketCount; }

private:
    bool ReadHeaders();
    void Rewind();
    // Milliseconds from the start to the picture of that index.
    int64_t FrameStart(int64_t frame) const;

    std::string m_Name;
    ogg_stream_state m_Stream{};
    ogg_sync_state m_Sync{};
    ogg_page m_Page{};
    ogg_packet m_Packet{};
    theora_comment m_Comment{};
    theora_info m_Info{};
    theora_state m_State{};
    const uint8_t* m_Data = nullptr;
    size_t m_Cursor = 0;
    size_t m_Size = 0;
    size_t m_Chunk = 0;
    int64_t m_FrameTime = 0;
    int64_t m_NextFrameTime = 0; // when the picture after it starts
    bool m_End = false;
    bool m_Open = false;
    bool m_HasStream = false;
    bool m_HasDecoder = false;
    bool m_HasSync = false;
    bool m_HasPicture = false; // a frame was decoded since the decoder started
    uint64_t m_PacketCount = 0;
};

} // namespace kt::graphics
