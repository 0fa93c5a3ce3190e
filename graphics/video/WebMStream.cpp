/*
 * Opens a WebM file, indexes its first video track and decodes VP8 blocks on request. Open has
 * Index parse the file once through CBlockIndexer, which notes where frames lie; Index filters
 * those notes into the block list and builds the cursor over it. Decode later reads one block at a
 * time from the file into a reused buffer and hands it to libvpx. VP8 frames build on earlier
 * ones, so cursor and decoder have to advance over the same blocks in order.
 */
#include "graphics/video/WebMStream.h"

#include "core/diag/Log.h"
#include "core/diag/UnreadableFiles.h"
#include "core/fs/FileSystem.h"

#include <vpx/vp8dx.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <cmath>
#include <cstring>

namespace kt::graphics {
namespace {

const char* const kChannel = "video";

// Collects what playback needs in one pass over the file: the timing, the first video
// track and the position of each block's first frame. The frames themselves are skipped.
class CBlockIndexer final : public webm::Callback {
public:
    // Blocks of other tracks are noted too; Index sorts them out after the parse.
    struct SRawBlock {
        uint64_t Track = 0;
        int64_t Timecode = 0;
        uint64_t Position = 0;
        uint64_t Size = 0;
        bool Key = false;
        bool HasFrame = false;
    };

    webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override
    {
        // The scale is in nanoseconds per timecode unit, so the default of 1000000 makes one unit
        // a millisecond.
        Scale = info.timecode_scale.value();
        // A missing duration stays 0, which makes Index work one out from the blocks.
        if (info.duration.is_present())
            Duration = info.duration.value();
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override
    {
        // Later video tracks are ignored, so number and size come from the same entry.
        if (!HasTrack && entry.track_type.value() == webm::TrackType::kVideo) {
            HasTrack = true;
            Track = entry.track_number.value();
            Width = entry.video.value().pixel_width.value();
            Height = entry.video.value().pixel_height.value();
        }
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                                webm::Action* action) override
    {
        // Block timecodes are relative to their cluster, so this is kept for BeginBlock to add.
        ClusterTimecode = int64_t(cluster.timecode.value());
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }
    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        return BeginBlock(block, action);
    }
    webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override
    {
        return BeginBlock(block, action);
    }
    webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader, uint64_t* remaining) override
    {
        // A block may hold several frames; the flag lets only the first one set the position, size
        // and key mark.
        if (m_WantFrame && !Blocks.empty()) {
            m_WantFrame = false;
            SRawBlock& block = Blocks.back();
            block.Position = frame.position;
            block.Size = frame.size;
            // A VP8 frame tag with its lowest bit clear starts a key frame.
            uint8_t tag = 0;
            uint64_t read = 0;
            // Looking at the tag uses up one byte, which has to come off the remainder or the skip
            // below would run into the next element.
            if (*remaining > 0) {
                reader->Read(1, &tag, &read);
                *remaining -= read;
            }
            block.HasFrame = read == 1;
            block.Key = read == 1 && (tag & 1) == 0;
        }
        // A skip may cover only part of the frame, so it repeats until nothing remains. An error
        // ends the loop only when no progress was made.
        while (*remaining > 0) {
            uint64_t skipped = 0;
            const webm::Status status = reader->Skip(*remaining, &skipped);
            *remaining -= skipped;
            if (!status.ok() && skipped == 0)
                return status;
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    uint64_t Scale = 1000000;
    double Duration = 0.0;
    bool HasTrack = false;
    uint64_t Track = 0;
    uint64_t Width = 0;
    uint64_t Height = 0;
    int64_t ClusterTimecode = 0;
    std::vector<SRawBlock> Blocks;

private:
    webm::Status BeginBlock(const webm::Block& block, webm::Action* action)
    {
        SRawBlock raw;
        raw.Track = block.track_number;
        // The block's timecode is signed: cluster 5000 with block -20 gives 4980.
        raw.Timecode = ClusterTimecode + block.timecode;
        Blocks.push_back(raw);
        m_WantFrame = block.num_frames > 0;
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    bool m_WantFrame = false;
};

// With a scale of 500000, 2500 units become 1250 ms. The negated test also turns NaN into 0, and
// the upper bound keeps the cast within int64_t.
int64_t ToMilliseconds(double units, uint64_t scale)
{
    const double ms = units * double(scale) / 1e6;
    if (!(ms > 0.0))
        return 0;
    return ms > 1e15 ? int64_t(1e15) : int64_t(ms);
}

} // namespace

CWebMStream::~CWebMStream() { Close(); }

bool CWebMStream::Open(const char* fileName)
{
    Close();
    if (!fileName)
        return false;
    m_Asked = m_Name = fileName;
    uint32_t offset = 0;
    uint32_t size = 0;
    core::SUnreadFile unread;
    // An entry of a pack is named as read from it.
    FILE* packed = core::CFileSystem::Instance().OpenFileStream(fileName, offset, size, &m_Name, &unread);
    // A pack entry is read through the stream that was opened for it, within its offset and size;
    // otherwise the name is opened as a disk file.
    const int opened = packed ? m_Reader.Open(packed, offset, size) : m_Reader.Open(fileName);
    if (opened != 0 && !unread.Path.empty()) {
        // Only a language copy that cannot be read was there.
        m_Name = unread.Path;
        return Refuse(unread.What.c_str());
    }
    if (opened != 0) {
        core::CLog::Instance().Print(kChannel, core::LogError, "Cannot open video \"%s\"", m_Name.c_str());
        return false;
    }
    if (!Index())
        return false;
    if (vpx_codec_dec_init(&m_Codec, vpx_codec_vp8_dx(), nullptr, 0) != VPX_CODEC_OK) {
        core::CLog::Instance().Print(kChannel, core::LogError, "Cannot start the VP8 decoder for \"%s\"",
                                     m_Name.c_str());
        return false;
    }
    // Set only once the decoder exists: Close destroys the decoder, and Decode uses it, on the
    // strength of this flag.
    m_Initialised = true;
    return true;
}

bool CWebMStream::Refuse(const char* what)
{
    core::TellUnreadableFile(m_Asked, "A video cannot be played: " + m_Name + " " + what + ".");
    return false;
}

bool CWebMStream::Index()
{
    int64_t length = 0;
    m_Reader.Length(&length, nullptr);
    if (length == 0)
        return Refuse("is empty");
    // Anything else would only be called cut short when the parser runs off its end.
    static const uint8_t kEbmlMagic[4] = {0x1A, 0x45, 0xDF, 0xA3};
    uint8_t head[sizeof(kEbmlMagic)] = {};
    // A file shorter than the signature is compared over the bytes it has, so a two-byte file 1A
    // 45 passes here and is left to the parser.
    const int64_t headSize = length < int64_t(sizeof(head)) ? length : int64_t(sizeof(head));
    if (m_Reader.Read(0, headSize, head) != 0 || std::memcmp(head, kEbmlMagic, size_t(headSize)) != 0)
        return Refuse("is not a WebM video");
    CBlockIndexer indexer;
    webm::WebmParser parser;
    const webm::Status status = parser.Feed(&indexer, &m_Reader);
    // A file cut short (a download stopped half way) plays the whole blocks it holds.
    const bool cutShort = status.code == webm::Status::kEndOfFile;
    if (!status.completed_ok() && !cutShort) {
        core::CLog::Instance().Print(kChannel, core::LogInfo, "the WebM parser stopped with status %d on \"%s\"",
                                     int(status.code), m_Name.c_str());
        return Refuse("is not a WebM video");
    }
    if (!indexer.HasTrack)
        return Refuse(cutShort ? "is cut short" : "holds no video track");
    // A side of 8192 is accepted and 8193 refused. The bound also lets callers narrow the sizes to
    // int.
    if (indexer.Width == 0 || indexer.Height == 0 || indexer.Width > kMaxSide || indexer.Height > kMaxSide) {
        core::CLog::Instance().Print(kChannel, core::LogError, "Video \"%s\" has an unusable size %llux%llu",
                                     m_Name.c_str(), (unsigned long long)indexer.Width,
                                     (unsigned long long)indexer.Height);
        return false;
    }
    uint32_t largest = 0;
    for (const CBlockIndexer::SRawBlock& raw : indexer.Blocks) {
        if (raw.Track != indexer.Track || !raw.HasFrame || raw.Size == 0)
            continue;
        // Written as a subtraction because position plus size could wrap round. In a 1000-byte
        // file, a frame at 900 of 200 bytes exceeds the 100 left and is dropped.
        if (raw.Position > uint64_t(length) || raw.Size > uint64_t(length) - raw.Position)
            continue; // cut off by the end of the file
        SWebMBlock block;
        block.TimeMs = ToMilliseconds(double(raw.Timecode), indexer.Scale);
        block.Key = raw.Key;
        block.Position = raw.Position;
        block.Size = uint32_t(raw.Size);
        // The largest block sets the size of the read buffer, so Decode never has to grow it.
        if (block.Size > largest)
            largest = block.Size;
        m_Blocks.push_back(block);
    }
    if (m_Blocks.empty())
        return Refuse(cutShort ? "is cut short" : "holds no video frames");
    // This only informs the player; opening goes on with the blocks that are whole.
    if (cutShort)
        core::TellUnreadableFile(m_Asked, "A video cannot be played whole: " + m_Name + " is cut short.");
    m_Duration = ToMilliseconds(indexer.Duration, indexer.Scale);
    if (m_Duration <= 0) {
        // The duration is optional: the last frame lasts as long as the one before it.
        const size_t n = m_Blocks.size();
        // Last blocks at 960 and 1000 ms give a duration of 1040. A single block, or two at the
        // same time, gets 1 ms, so the last block never has zero length.
        const int64_t interval = n > 1 ? m_Blocks[n - 1].TimeMs - m_Blocks[n - 2].TimeMs : 0;
        m_Duration = m_Blocks[n - 1].TimeMs + (interval > 0 ? interval : 1);
    }
    m_Track = indexer.Track;
    m_Width = int64_t(indexer.Width);
    m_Height = int64_t(indexer.Height);
    m_FrameData.resize(largest);
    // Comes after the duration is settled, because the cursor copies it and measures the last
    // block by it.
    m_Cursor = std::make_unique<CWebMBlockCursor>(m_Blocks, m_Duration);
    m_Cursor->Rewind();
    return true;
}

void CWebMStream::Close()
{
    if (m_Initialised)
        vpx_codec_destroy(&m_Codec);
    m_Initialised = false;
    m_Codec = vpx_codec_ctx_t{};
    m_Reader.Close();
    // The cursor refers to the block list, so it goes before the list is emptied.
    m_Cursor.reset();
    m_Blocks.clear();
    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<uint8_t>().swap(m_FrameData);
    m_Track = 0;
    m_Duration = m_Width = m_Height = 0;
    // The picture belonged to the decoder destroyed above, so the pointer must not outlive it.
    m_Image = nullptr;
    m_DecodeCount = 0;
    m_ReportedFault = false;
}

// Works on the given block without moving the cursor; callers keep the two in step. On failure
// m_Image still holds the previous picture.
bool CWebMStream::Decode(const SWebMBlock& block)
{
    if (!m_Initialised || block.Size > m_FrameData.size())
        return false;
    if (m_Reader.Read(int64_t(block.Position), block.Size, m_FrameData.data()) != 0) {
        // One flag serves all the faults in this method, so a damaged file logs a single line
        // until Close resets it.
        if (!m_ReportedFault)
            core::CLog::Instance().Print(kChannel, core::LogError, "Cannot read a frame of \"%s\"", m_Name.c_str());
        m_ReportedFault = true;
        return false;
    }
    const uint8_t* data = m_FrameData.data();
    if (block.Key) {
        // The picture size comes with every key frame; the decoder would take any.
        const bool startCode = block.Size >= 10 && data[3] == 0x9D && data[4] == 0x01 && data[5] == 0x2A;
        // The size is little-endian in the low 14 bits; the top two bits are a scaling hint and
        // are masked off. Bytes 80 02 give 0x280, a width of 640. Without the start code the size
        // becomes 0x0, which cannot match the stream's, so the block is skipped.
        const int width = startCode ? ((data[6] | data[7] << 8) & 0x3FFF) : 0;
        const int height = startCode ? ((data[8] | data[9] << 8) & 0x3FFF) : 0;
        if (width != m_Width || height != m_Height) {
            if (!m_ReportedFault)
                core::CLog::Instance().Print(kChannel, core::LogError,
                                             "A key frame of \"%s\" is %dx%d, not %lldx%lld: skipped", m_Name.c_str(),
                                             width, height, (long long)m_Width, (long long)m_Height);
            m_ReportedFault = true;
            return false;
        }
    }
    // Counts blocks the decoder goes on to refuse, but not those rejected above.
    ++m_DecodeCount;
    if (vpx_codec_decode(&m_Codec, data, block.Size, nullptr, 1) != VPX_CODEC_OK) {
        if (!m_ReportedFault)
            core::CLog::Instance().Print(kChannel, core::LogError, "The VP8 decoder refused a frame of \"%s\": %s",
                                         m_Name.c_str(), vpx_codec_error(&m_Codec));
        m_ReportedFault = true;
        return false;
    }
    vpx_codec_iter_t iterator = nullptr;
    // A hidden frame yields nothing here, so the last picture stays. The image is the decoder's
    // own and holds only until the next decode call, so it must be converted before then.
    if (const vpx_image_t* image = vpx_codec_get_frame(&m_Codec, &iterator))
        m_Image = image;
    return true;
}

bool CWebMStream::DecodeCurrent()
{
    const SWebMBlock* block = m_Cursor ? m_Cursor->Current() : nullptr;
    return block && Decode(*block);
}

bool CWebMStream::DecodeNext()
{
    // The cursor has moved even if decoding then fails, so false can mean a refused block as well
    // as the end.
    if (!m_Cursor || !m_Cursor->Next())
        return false;
    return DecodeCurrent();
}

int CWebMStream::DecodeAhead()
{
    if (!m_Cursor)
        return 0;
    // The position is restored afterwards, so until Skip is called the cursor still names the
    // block being shown.
    m_Cursor->PushState();
    int count = 0;
    while (const SWebMBlock* block = m_Cursor->Next()) {
        // The result is ignored and the block counted anyway, since Skip has to pass over failed
        // blocks too. With blocks at 0, 40, 40 and 80 ms and the first current, the empty second
        // and the lasting third are decoded, giving 2.
        Decode(*block);
        ++count;
        if (m_Cursor->BlockDuration(m_Cursor->GetIndex()) != 0)
            break;
    }
    m_Cursor->PopState();
    return count;
}

void CWebMStream::Skip(int count)
{
    for (int i = 0; m_Cursor && i < count; ++i)
        m_Cursor->Next();
}

void CWebMStream::Seek(int64_t targetMs)
{
    // A target at or past the end is ignored, leaving cursor and picture as they are.
    if (!m_Cursor || targetMs >= m_Duration)
        return;
    size_t first = 0;
    size_t last = 0;
    if (!m_Cursor->Seek(targetMs, first, last))
        return;
    // Each block on the way is decoded, though only the last is shown, because later frames are
    // predicted from earlier ones. A failure does not stop the run.
    for (size_t i = first; i <= last; ++i)
        Decode(m_Blocks[i]);
    m_Cursor->MoveTo(last);
}

void CWebMStream::GetCurrent(int64_t& time, int64_t& duration) const
{
    if (m_Cursor) {
        m_Cursor->GetCurrent(time, duration);
    } else {
        // The same answer as a cursor before its first block gives, so callers need no separate
        // case for a closed stream.
        time = -1;
        duration = 0;
    }
}

void CWebMStream::PeekNext(int64_t& time, int64_t& duration) const
{
    // Zeroes stand for no next block, which is also what the cursor reports at the end of the
    // track.
    time = duration = 0;
    if (m_Cursor)
        m_Cursor->PeekNext(time, duration, false);
}

void CWebMStream::PeekNextNonEmpty(int64_t& time, int64_t& duration) const
{
    time = duration = 0;
    if (m_Cursor)
        m_Cursor->PeekNext(time, duration, true);
}

} // namespace kt::graphics
