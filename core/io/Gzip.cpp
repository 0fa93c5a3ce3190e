/*
 * Packs and unpacks whole files with zlib, one block at a time, so memory use does not grow with
 * the file. Both functions convert the paths to UTF-8, open the source before the target, copy
 * until the source ends or a call fails, and then close both handles whatever happened. A result
 * of false can leave a partly written target behind, so callers must not use the target without
 * checking the result.
 */
#include "core/io/Gzip.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>

namespace kt::core {
namespace {

constexpr unsigned kBlockSize = 32768;

void LogFailure(const char* what, const std::string& path)
{
    CLog::Instance().Print("core", LogError, "%s \"%s\"", what, path.c_str());
}

} // namespace

bool GzipFile(const std::u16string& source, const std::u16string& target)
{
    const std::string sourcePath = WideToUtf8(source);
    const std::string targetPath = WideToUtf8(target);
    std::FILE* in = std::fopen(sourcePath.c_str(), "rb");
    // Tested before the target is opened, so a missing source neither creates nor empties the
    // target file.
    if (!in) {
        LogFailure("GzipFile: cannot open", sourcePath);
        return false;
    }
    gzFile out = gzopen(targetPath.c_str(), "wb6 ");
    if (!out) {
        std::fclose(in);
        LogFailure("GzipFile: cannot create", targetPath);
        return false;
    }
    std::unique_ptr<char[]> block(new char[kBlockSize]);
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(block.get(), 1, kBlockSize, in);
        if (got > 0 && gzwrite(out, block.get(), static_cast<unsigned>(got)) != static_cast<int>(got)) {
            LogFailure("GzipFile: cannot write", targetPath);
            ok = false;
            break;
        }
        // A short read means the end or an error, and ferror tells which. A source of exactly
        // 32768 bytes takes a second pass that reads 0 bytes and writes nothing.
        if (got < kBlockSize) {
            if (std::ferror(in)) {
                LogFailure("GzipFile: cannot read", sourcePath);
                ok = false;
            }
            break;
        }
    }
    std::fclose(in);
    // Closing flushes the last block and the trailer; a full disk shows only here.
    if (gzclose(out) != Z_OK && ok) {
        LogFailure("GzipFile: cannot finish", targetPath);
        ok = false;
    }
    return ok;
}

bool GunzipFile(const std::u16string& source, const std::u16string& target)
{
    const std::string sourcePath = WideToUtf8(source);
    const std::string targetPath = WideToUtf8(target);
    gzFile in = gzopen(sourcePath.c_str(), "rb");
    if (!in) {
        LogFailure("GunzipFile: cannot open", sourcePath);
        return false;
    }
    std::FILE* out = std::fopen(targetPath.c_str(), "wb");
    if (!out) {
        gzclose(in);
        LogFailure("GunzipFile: cannot create", targetPath);
        return false;
    }
    std::unique_ptr<char[]> block(new char[kBlockSize]);
    bool ok = true;
    for (;;) {
        // The result counts unpacked bytes: negative for an error, 0 at the end, and possibly less
        // than a block in between.
        const int got = gzread(in, block.get(), kBlockSize);
        if (got < 0) {
            LogFailure("GunzipFile: damaged", sourcePath);
            ok = false;
            break;
        }
        if (got == 0)
            break;
        if (std::fwrite(block.get(), 1, static_cast<size_t>(got), out) != static_cast<size_t>(got)) {
            LogFailure("GunzipFile: cannot write", targetPath);
            ok = false;
            break;
        }
    }
    // gzread ends quietly at a cut-off stream; only the error state tells.
    int error = Z_OK;
    // Has to come before gzclose, which frees the state that holds the error.
    gzerror(in, &error);
    if (ok && error != Z_OK) {
        LogFailure("GunzipFile: damaged", sourcePath);
        ok = false;
    }
    if (gzclose(in) != Z_OK)
        ok = false;
    // fclose writes out what stdio still buffers, so a full disk may show only now. Testing ok
    // second keeps the close unconditional and avoids a second message.
    if (std::fclose(out) != 0 && ok) {
        LogFailure("GunzipFile: cannot write", targetPath);
        ok = false;
    }
    return ok;
}

} // namespace kt::core
