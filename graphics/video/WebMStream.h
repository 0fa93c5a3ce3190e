#pragma once
#include "graphics/video/MkvReader.h"
#include "graphics/video/WebMBlockCursor.h"

#include <vpx/vpx_decoder.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kt::graphics {

// One open WebM file: its VP8 video track, indexed once at open, and the decoder. The
// cursor stands on the block whose picture the decoder last produced, except while
// decoding ahead (see DecodeAhead). Not thread-safe: one thread at a time.
class CWebMStream {
public:
    // Larger pictures are refused: nothing the game plays comes near, and a file that
    // claims more would only make the decoder allocate without bound.
    static constexpr int kMaxSide = 8192;

    CWebMStream() = default;
    ~CWebMStream();
    CWebMStream(const CWebMStream&) = delete;
    CWebMStream& operator=(const CWebMStream&) = delete;

    // A file of the mounted packs, or else a disk file. Logs why it fails; a file that is
    // there and cannot be played, or plays only in part (cut short), is told to the player
    // once (see core/diag/UnreadableFiles.h).
    bool Open(const char* fileName);
    void Close();

    // Decodes the current block; false when it is missing or the decoder refused it.
    bool DecodeCurrent();
    // Steps on and decodes; false at the end of the track.
    bool DecodeNext();
    // Decodes the following blocks up to the first one that lasts (a shown picture) or the
    // end, leaving the cursor where it was; the count of blocks decoded, by which Skip
    // must then move the cursor to catch up with the decoder.
    int DecodeAhead();
    void Skip(int count);
    void Seek(int64_t targetMs);
    void GetCurrent(int64_t& time, int64_t& duration) const;
    void PeekNext(int64_t& time, int64_t& duration) const;
    void PeekNextNonEmpty(int64_t& time, int64_t& duration) const;
    // The last picture the decoder produced (a hidden frame produces none); null before
    // the first.
    const vpx_image_t* GetImage() const { return m_Image; }

    int64_t GetDuration() const { return m_Duration; }
    int64_t GetWidth() const { return m_Width; }
    int64_t GetHeight() const { return m_Height; }
    bool IsInitialised() const { return m_Initialised; }
    const std::vector<SWebMBlock>& GetBlocks() const { return m_Blocks; }
    // Blocks handed to the decoder since the stream opened.
    uint64_t GetDecodeCount() const { return m_DecodeCount; }

private:
    bool Index();
    // Tells that the file cannot be played, and why; false.
    bool Refuse(const char* what);
    bool Decode(const SWebMBlock& block);

    // The file as asked for, by which it is told once (as every reader tells its files),
    // and as read (an entry of a pack with the pack's name), by which messages name it.
    std::string m_Asked;
    std::string m_Name;
    KTMkvReader m_Reader;
    vpx_codec_ctx_t m_Codec{};
    bool m_Initialised = false;
    std::vector<SWebMBlock> m_Blocks;
    std::unique_ptr<CWebMBlockCursor> m_Cursor;
    uint64_t m_Track = 0;
    std::vector<uint8_t> m_FrameData;
    int64_t m_Duration = 0;
    int64_t m_Width = 0;
    int64_t m_Height = 0;
    const vpx_image_t* m_Image = nullptr;
    uint64_t m_DecodeCount = 0;
    bool m_ReportedFault = false;
};

} // namespace kt::graphics
