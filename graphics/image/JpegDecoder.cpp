#include "graphics/image/JpegDecoder.h"

#include "core/diag/Log.h"
#include "graphics/image/JpegLibrary.h"

#include <jerror.h>

#include <algorithm>

namespace kt::misc::imagelib {
namespace {

constexpr uint32_t kFillStep = 4096;
// A progressive file may hold a scan for every few bytes, each costing a pass over the
// whole picture; real files have a handful.
constexpr int kMaxScans = 500;

struct SJpegSource {
    jpeg_source_mgr manager;
    CImageDecoder* decoder;
    bool cutShort;
};

void InitSource(j_decompress_ptr)
{
}

boolean FillInput(j_decompress_ptr cinfo)
{
    auto* source = reinterpret_cast<SJpegSource*>(cinfo->src);
    CImageDecoder& decoder = *source->decoder;
    const uint32_t step = std::min(kFillStep, decoder.GetRemaining());
    if (step == 0) {
        // A file cut short is refused, as a cut PNG is: what the library would fill in
        // is grey, shown in silence.
        source->cutShort = decoder.GetPosition() != 0;
        ERREXIT(cinfo, source->cutShort ? JERR_INPUT_EOF : JERR_INPUT_EMPTY);
    }
    source->manager.next_input_byte = decoder.GetCursor();
    source->manager.bytes_in_buffer = step;
    decoder.Advance(step);
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        FillInput(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr)
{
}

void OnProgress(j_common_ptr cinfo)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number <= kMaxScans)
        return;
    core::CLog::Instance().Print("imagelib", core::LogError, "JPEG: more than %d scans", kMaxScans);
    std::longjmp(reinterpret_cast<SJpegError*>(cinfo->err)->jump, 1);
}

// One decompression with its handlers, released with it.
struct CJpegRead {
    explicit CJpegRead(CImageDecoder& decoder)
    {
        cinfo.err = UseJpegError(error);
        source.manager.init_source = InitSource;
        source.manager.fill_input_buffer = FillInput;
        source.manager.skip_input_data = SkipInput;
        source.manager.resync_to_restart = jpeg_resync_to_restart;
        source.manager.term_source = TermSource;
        source.decoder = &decoder;
        progress.progress_monitor = OnProgress;
    }
    ~CJpegRead()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
    CJpegRead(const CJpegRead&) = delete;
    CJpegRead& operator=(const CJpegRead&) = delete;

    jpeg_decompress_struct cinfo{};
    SJpegError error{};
    SJpegSource source{};
    jpeg_progress_mgr progress{};
    bool created = false;
};

// The functions holding a recovery point keep no objects with destructors: libjpeg
// leaves them by longjmp.

bool ReadJpegHeader(CJpegRead& read)
{
    if (setjmp(read.error.jump))
        return false;
    jpeg_create_decompress(&read.cinfo);
    read.created = true;
    read.cinfo.src = &read.source.manager;
    read.cinfo.progress = &read.progress;
    jpeg_read_header(&read.cinfo, TRUE);
    return true;
}

// CMYK stays CMYK (converted afterwards); everything else comes as B, G, R, A.
bool StartJpeg(CJpegRead& read)
{
    if (setjmp(read.error.jump))
        return false;
    jpeg_decompress_struct& cinfo = read.cinfo;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    return true;
}

bool ReadJpegScanlines(CJpegRead& read, uint32_t* pixels)
{
    if (setjmp(read.error.jump))
        return false;
    jpeg_decompress_struct& cinfo = read.cinfo;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + size_t(cinfo.output_scanline) * cinfo.output_width);
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// C, M, Y, K bytes in place to B, G, R, A. Adobe's files store the inks inverted.
void ConvertCmyk(uint32_t* pixels, size_t count, bool inverted)
{
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (size_t i = 0; i < count; ++i, bytes += 4) {
        int c = bytes[0], m = bytes[1], y = bytes[2], k = bytes[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        bytes[0] = uint8_t(y * k / 255);
        bytes[1] = uint8_t(m * k / 255);
        bytes[2] = uint8_t(c * k / 255);
        bytes[3] = 0xFF;
    }
}

// What is wrong with bytes whose header libjpeg refused.
const char* HeaderProblem(const CJpegRead& read, const uint8_t* data, uint32_t size)
{
    const bool startsAsJpeg = data && size >= 2 && data[0] == 0xFF && data[1] == 0xD8;
    if (!startsAsJpeg)
        return "is not a JPEG picture";
    return read.source.cutShort ? "is cut short" : "is damaged";
}

// What is wrong with a picture libjpeg gave up on after its header.
const char* DataProblem(const CJpegRead& read)
{
    return read.source.cutShort ? "is cut short" : "is damaged";
}

} // namespace

bool CJPEGDecoder::ReadHeader(const uint8_t* data, uint32_t size, int& width, int& height)
{
    Attach(data, size);
    CJpegRead read(*this);
    if (!ReadJpegHeader(read)) {
        SetProblem(HeaderProblem(read, data, size));
        return false;
    }
    width = static_cast<int>(read.cinfo.image_width);
    height = static_cast<int>(read.cinfo.image_height);
    return true;
}

bool CJPEGDecoder::Decode(const uint8_t* data, uint32_t size, CImageBuffer& buffer)
{
    buffer.Release();
    Attach(data, size);
    CJpegRead read(*this);
    if (!ReadJpegHeader(read)) {
        SetProblem(HeaderProblem(read, data, size));
        return false;
    }
    jpeg_decompress_struct& cinfo = read.cinfo;
    if (!IsWithinSizeLimit("JPEG", cinfo.image_width, cinfo.image_height)) {
        SetProblem("is larger than the pictures the game can show");
        return false;
    }
    if (!StartJpeg(read)) {
        SetProblem(DataProblem(read));
        return false;
    }
    if (cinfo.output_components != 4 || !buffer.Allocate(cinfo.output_width, cinfo.output_height)) {
        core::CLog::Instance().Print("imagelib", core::LogError, "JPEG: %d components cannot be converted",
                                     cinfo.output_components);
        SetProblem("cannot be converted to 32 bits");
        return false;
    }
    if (!ReadJpegScanlines(read, buffer.GetPixels())) {
        SetProblem(DataProblem(read));
        buffer.Release();
        return false;
    }
    if (cinfo.out_color_space == JCS_CMYK)
        ConvertCmyk(buffer.GetPixels(), size_t(cinfo.output_width) * cinfo.output_height, cinfo.saw_Adobe_marker);
    return true;
}

} // namespace kt::misc::imagelib
