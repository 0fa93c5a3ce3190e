#include "graphics/image/PngDecoder.h"

#include "core/diag/Log.h"
#include "core/text/Printable.h"

#include <png.h>

#include <cstring>
#include <string>

namespace kt::misc::imagelib {
namespace {

// The read state libpng's callbacks see; plain data, since libpng leaves by longjmp.
struct SPngSource {
    CImageDecoder* decoder;
    char error[256];
    bool cutShort;
};

void OnError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<SPngSource*>(png_get_error_ptr(png));
    std::strncpy(source->error, message ? message : "", sizeof(source->error) - 1);
    source->error[sizeof(source->error) - 1] = '\0';
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp)
{
}

void OnRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<SPngSource*>(png_get_io_ptr(png));
    if (count > source->decoder->GetRemaining()) {
        source->cutShort = true;
        png_error(png, "Read Error");
    }
    source->decoder->ReadBytes(out, static_cast<uint32_t>(count));
}

// The libpng read and info structures of one decode, destroyed with it.
class CPngRead {
public:
    explicit CPngRead(CImageDecoder& decoder) : m_Source{&decoder, {}, false}
    {
        m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_Source, OnError, OnWarning);
        if (m_Png)
            m_Info = png_create_info_struct(m_Png);
        if (m_Info) {
            png_set_read_fn(m_Png, &m_Source, OnRead);
            png_set_user_limits(m_Png, kMaxImageSide, kMaxImageSide);
        }
    }
    ~CPngRead() { png_destroy_read_struct(&m_Png, m_Info ? &m_Info : nullptr, nullptr); }
    CPngRead(const CPngRead&) = delete;
    CPngRead& operator=(const CPngRead&) = delete;

    bool IsValid() const { return m_Info != nullptr; }
    png_structp Png() const { return m_Png; }
    png_infop Info() const { return m_Info; }
    const char* Error() const { return m_Source.error; }
    // What is wrong with the file, after libpng gave up on it.
    std::string Problem() const
    {
        if (m_Source.cutShort)
            return "is cut short";
        return "is damaged: " + core::PrintableText(m_Source.error);
    }

private:
    SPngSource m_Source;
    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
};

// The functions holding a recovery point keep no objects with destructors: libpng
// leaves them by longjmp.

bool ReadInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// Asks libpng for 8-bit B, G, R, A whatever the file holds; the number of passes over
// the rows (several for an interlaced picture), 0 on failure.
int SetTransforms(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return 0;
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

bool ReadRows(png_structp png, int passes, uint32_t* pixels, uint32_t width, uint32_t height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (uint32_t row = 0; row < height; ++row)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t(row) * width), nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

// libpng allocates and clears the whole of a chunk it keeps (text, profiles) before
// reading it, up to 2 GB for a length with one flipped bit. Every chunk but the image
// data must therefore fit in the bytes that follow it; image data is streamed, and a
// short one fails in the decoder as before. False with the reason in problem.
bool ChunksFit(const uint8_t* data, uint32_t size, std::string& problem)
{
    constexpr uint32_t kSignature = 8;
    constexpr uint32_t kFraming = 12; // length, type, checksum
    uint64_t at = kSignature;
    while (at + kFraming <= size) {
        const uint32_t length = uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                                uint32_t(data[at + 3]);
        const char* type = reinterpret_cast<const char*>(data + at + 4);
        if (at + kFraming + length > size) {
            if (std::memcmp(type, "IDAT", 4) == 0)
                return true;
            problem = "chunk " + core::PrintableText(std::string_view(type, 4)) + " claims " + std::to_string(length) + " bytes, " +
                      std::to_string(size - at - kFraming) + " follow";
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            return true;
        at += kFraming + length;
    }
    return true;
}

// The size the header gives, read here because libpng refuses a size above its limits
// with no more than "Invalid IHDR data". False when the file does not start with one.
bool HeaderSize(const uint8_t* data, uint32_t size, uint32_t& width, uint32_t& height)
{
    constexpr uint32_t kIhdrEnd = 8 + 8 + 8; // signature, length and type, width and height
    if (size < kIhdrEnd || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const auto bigEndian = [data](uint32_t at) {
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
               uint32_t(data[at + 3]);
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

// Why the bytes are no PNG picture at all; empty when they start as one.
std::string SignatureProblem(const uint8_t* data, uint32_t size)
{
    constexpr uint32_t kSignature = 8;
    const png_size_t compared = size < kSignature ? size : kSignature;
    if (!data || png_sig_cmp(data, 0, compared) != 0)
        return "is not a PNG picture";
    return size < kSignature ? "is cut short" : "";
}

} // namespace

bool CPNGDecoder::ReadHeader(const uint8_t* data, uint32_t size, int& width, int& height)
{
    std::string problem = SignatureProblem(data, size);
    if (!problem.empty() || !ChunksFit(data, size, problem)) {
        SetProblem(problem.rfind("is ", 0) == 0 ? problem : "is cut short or damaged: " + problem);
        return false;
    }
    Attach(data, size);
    CPngRead read(*this);
    if (!read.IsValid())
        return false;
    if (!ReadInfo(read.Png(), read.Info())) {
        SetProblem(read.Problem());
        return false;
    }
    width = static_cast<int>(png_get_image_width(read.Png(), read.Info()));
    height = static_cast<int>(png_get_image_height(read.Png(), read.Info()));
    return true;
}

bool CPNGDecoder::Decode(const uint8_t* data, uint32_t size, CImageBuffer& buffer)
{
    buffer.Release();
    std::string problem = SignatureProblem(data, size);
    if (!problem.empty()) {
        SetProblem(problem);
        return false;
    }
    if (!ChunksFit(data, size, problem)) {
        core::CLog::Instance().Print("imagelib", core::LogError, "PNG: %s", problem.c_str());
        SetProblem("is cut short or damaged: " + problem);
        return false;
    }
    uint32_t claimedWidth = 0;
    uint32_t claimedHeight = 0;
    if (HeaderSize(data, size, claimedWidth, claimedHeight) && !IsWithinSizeLimit("PNG", claimedWidth, claimedHeight)) {
        SetProblem("is larger than the pictures the game can show");
        return false;
    }
    Attach(data, size);
    CPngRead read(*this);
    if (!read.IsValid())
        return false;
    const int passes = ReadInfo(read.Png(), read.Info()) ? SetTransforms(read.Png(), read.Info()) : 0;
    if (passes == 0) {
        core::CLog::Instance().Print("imagelib", core::LogError, "PNG: %s",
                                     core::PrintableText(read.Error()).c_str());
        SetProblem(read.Problem());
        return false;
    }
    const uint32_t width = png_get_image_width(read.Png(), read.Info());
    const uint32_t height = png_get_image_height(read.Png(), read.Info());
    if (png_get_rowbytes(read.Png(), read.Info()) != size_t(width) * 4 ||
        png_get_bit_depth(read.Png(), read.Info()) != 8) {
        core::CLog::Instance().Print("imagelib", core::LogError, "PNG: %ux%u picture cannot be converted to 32 bits",
                                     width, height);
        SetProblem("cannot be converted to 32 bits");
        return false;
    }
    if (!buffer.Allocate(width, height))
        return false;
    if (!ReadRows(read.Png(), passes, buffer.GetPixels(), width, height)) {
        core::CLog::Instance().Print("imagelib", core::LogError, "PNG: %s",
                                     core::PrintableText(read.Error()).c_str());
        SetProblem(read.Problem());
        buffer.Release();
        return false;
    }
    return true;
}

} // namespace kt::misc::imagelib
