// Decoding large PNG and JPEG pictures through the image library's decoders, against
// the bare libraries reading the same bytes into the same 32-bit layout (libpng's read
// loop with the B, G, R, A transform; libjpeg's memory source with its BGRA output).
// The goal: the library adds no copies, so within 10% of the bare decode.
#include "graphics/image/JpegDecoder.h"
#include "graphics/image/PngDecoder.h"
#include "tests/graphics/image/ImageTestFiles.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
// A decoded picture is 2048 * 2048 * 4 bytes, or 16 MiB.
constexpr int kSide = 2048;

// A picture that compresses like a photograph: smooth gradients with some noise.
Bytes MakeRgba()
{
    Bytes pixels(size_t(kSide) * kSide * 4);
    uint32_t noise = 12345;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            noise = noise * 1103515245 + 12345;
            uint8_t* p = &pixels[(size_t(y) * kSide + x) * 4];
            p[0] = uint8_t(x / 8 + (noise >> 28));
            // The shift binds tighter than the mask, so this adds bits 26 to 28, a value from 0 to
            // 7. Sums above 255 wrap in the cast: 255 + 7 becomes 6.
            p[1] = uint8_t(y / 8 + (noise >> 26 & 7));
            p[2] = uint8_t((x + y) / 16);
            // Alpha falls from 255 at the left to 224 at the right, so the PNG's alpha channel
            // carries real data.
            p[3] = uint8_t(255 - (x / 64));
        }
    }
    return pixels;
}

Bytes EncodePng(const Bytes& rgba)
{
    return kt::graphics::test::RgbaPng(kSide, kSide, rgba.data());
}

Bytes EncodeJpeg(const Bytes& rgba)
{
    // RGBX makes libjpeg skip the fourth byte, so the alpha values do not reach the JPEG.
    return kt::graphics::test::CompressJpeg(kSide, kSide, 4, JCS_EXT_RGBX, rgba.data(), 90, false);
}

// ---- the bare libraries ----

struct SMemoryRead {
    const Bytes* file;
    // Offset of the next unread byte; never beyond the file's size.
    size_t position;
};

void ReadMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* read = static_cast<SMemoryRead*>(png_get_io_ptr(png));
    // Comparing with what is left cannot wrap, as position stays within the size. png_error does
    // not return: it jumps to the setjmp in BarePng.
    if (read->file->size() - read->position < count)
        png_error(png, "short");
    std::memcpy(out, read->file->data() + read->position, count);
    read->position += count;
}

// The caller's buffer must hold width * height pixels as given by the file's header; rows are
// packed without padding.
bool BarePng(const Bytes& file, uint32_t* pixels)
{
    SMemoryRead read{&file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng errors from here on land in this branch, which frees both structs. They are assigned
    // before setjmp and not changed after it, so their values are still valid after the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &read, ReadMemory);
    png_read_info(png, info);
    png_set_bgr(png);
    // Must follow png_set_bgr: it applies the requested transform to the row layout before any row
    // is read.
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t(y) * width), nullptr);
    // Reads the chunks after the pixels up to the end of the file, so the whole stream is
    // processed.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The standard error manager ends the process on a fatal error, so whenever this returns, it
// returns true.
bool BareJpeg(const Bytes& file, uint32_t* pixels)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), file.size());
    jpeg_read_header(&cinfo, TRUE);
    // Set between the two calls around it: reading the header fills in a default colour space, and
    // starting the decompression fixes the choice.
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    // jpeg_read_scanlines advances output_scanline itself, which both ends the loop and selects
    // the next row.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + size_t(cinfo.output_scanline) * cinfo.output_width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// ---- benchmarks ----

struct SFiles {
    Bytes png;
    Bytes jpeg;
};

// Encoded once, on the first call. The static object lives until exit, so the registered
// benchmarks can keep pointers to its members.
const SFiles& Files()
{
    static const SFiles files = [] {
        const Bytes rgba = MakeRgba();
        return SFiles{EncodePng(rgba), EncodeJpeg(rgba)};
    }();
    return files;
}

// Decoder and buffer are created inside the loop, so their allocation and release are part of the
// time, as the pixel allocation is in BM_Bare. Items are pixels, giving a rate in pixels per
// second.
template <typename Decoder>
void BM_Library(benchmark::State& state, const Bytes* file)
{
    for (auto _ : state) {
        Decoder decoder;
        kt::misc::imagelib::CImageBuffer buffer;
        if (!decoder.Decode(file->data(), uint32_t(file->size()), buffer))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(buffer.GetPixels());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_Bare(benchmark::State& state, bool (*decode)(const Bytes&, uint32_t*), const Bytes* file)
{
    for (auto _ : state) {
        // The library allocates its pixels per decode; so does this.
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[size_t(kSide) * kSide]);
        if (!decode(*file, pixels.get()))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.get());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// Console output as usual, then library time / bare time per format.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // Single runs, or the mean of repetitions; in the benchmarks' unit (ms).
        for (const Run& run : runs) {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            // run_name carries no aggregate suffix, so a mean lands on the same key as its single
            // runs and, being reported after them, replaces their value.
            if ((run.run_type == Run::RT_Iteration || mean) && !run.error_occurred)
                m_Times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
    }
    // A format is left out unless both of its cases ran. Times of 33 ms and 30 ms give a ratio of
    // 1.100.
    void PrintRatios() const
    {
        std::printf("\n%-6s %14s %14s %8s\n", "format", "imagelib ms", "bare ms", "ratio");
        for (const char* format : {"png", "jpeg"}) {
            const auto library = m_Times.find(std::string(format) + "/imagelib");
            const auto bare = m_Times.find(std::string(format) + "/bare");
            if (library == m_Times.end() || bare == m_Times.end())
                continue;
            std::printf("%-6s %14.2f %14.2f %8.3f\n", format, library->second, bare->second,
                        library->second / bare->second);
        }
    }

private:
    std::map<std::string, double> m_Times;
};

} // namespace

int main(int argc, char** argv)
{
    // Makes the files before any benchmark runs, which keeps the encoding out of the timings.
    const SFiles& files = Files();
    std::printf("%dx%d picture: PNG %zu bytes, JPEG %zu bytes\n", kSide, kSide, files.png.size(), files.jpeg.size());
    benchmark::RegisterBenchmark("png/imagelib", BM_Library<kt::misc::imagelib::CPNGDecoder>, &files.png)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("png/bare", BM_Bare, BarePng, &files.png)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("jpeg/imagelib", BM_Library<kt::misc::imagelib::CJPEGDecoder>, &files.jpeg)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("jpeg/bare", BM_Bare, BareJpeg, &files.jpeg)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Handed to the run in place of the default reporter, so that the times are still at hand for
    // the ratios.
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
