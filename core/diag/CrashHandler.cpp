/*
 * Turns a fatal signal into a crash file whose path is mostly built in advance. SetCrashDumpFolder
 * does the converting and allocating in normal running and publishes a finished prefix through one
 * atomic pointer; CrashFilter only copies it, adds the time and suffix, and writes. The mutex
 * serves the folder calls alone, since a handler waiting for a lock held by the interrupted thread
 * would hang.
 */
#include "core/diag/CrashHandler.h"

#include "core/diag/Log.h"
#include "core/text/Utf.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace kt::diag {
namespace {

constexpr size_t kPathCapacity = 4096;
constexpr char kNamePrefix[] = "/crashdump-";
constexpr char kNameSuffix[] = ".dmp";
constexpr size_t kTimeCapacity = 32;

// "<folder>/crashdump-", made ready before any crash. Two buffers, so a new folder
// is written into the one the handler is not reading and then published.
char g_PrefixBuffers[2][kPathCapacity];
std::atomic<const char*> g_Prefix{nullptr};
int g_NextBuffer = 0;

std::mutex g_FolderLock;
std::u16string g_Folder;

} // namespace

bool InstallCrashHandler()
{
    const bool installed = platform::InstallCrashSignalHandlers(&CrashFilter);
    if (!installed)
        core::CLog::Instance().Print("core", core::LogError, "crash handler: not every fatal signal could be caught");
    return installed;
}

void SetCrashDumpFolder(const std::u16string& folder)
{
    std::lock_guard<std::mutex> lock(g_FolderLock);
    g_Folder = folder;
    if (folder.empty()) {
        g_Prefix.store(nullptr);
        return;
    }
    const std::string prefix = core::WideToUtf8(folder) + kNamePrefix;
    // Room is kept for the time and for the suffix with its terminator, 32 + 5 bytes, so the
    // prefix may have at most 4059 bytes.
    if (prefix.size() + kTimeCapacity + sizeof(kNameSuffix) > kPathCapacity) {
        core::CLog::Instance().Print("core", core::LogError, "crash handler: data folder path too long: %s",
                                     core::WideToUtf8(folder).c_str());
        g_Prefix.store(nullptr);
        return;
    }
    char* buffer = g_PrefixBuffers[g_NextBuffer];
    g_NextBuffer ^= 1;
    // The terminator is copied too, as CrashFilter measures the prefix with strlen. The pointer is
    // stored only once the bytes are in place.
    std::memcpy(buffer, prefix.c_str(), prefix.size() + 1);
    g_Prefix.store(buffer);
}

std::u16string GetCrashDumpFolder()
{
    std::lock_guard<std::mutex> lock(g_FolderLock);
    return g_Folder;
}

void CrashFilter(const platform::CrashSignal& signal)
{
    const char* prefix = g_Prefix.load();
    if (!prefix)
        return;
    char path[kPathCapacity];
    size_t length = std::strlen(prefix);
    std::memcpy(path, prefix, length);
    const size_t timeLength = platform::FormatCrashTime(path + length, kTimeCapacity);
    if (timeLength == 0)
        return;
    length += timeLength;
    std::memcpy(path + length, kNameSuffix, sizeof(kNameSuffix));
    // The handler's own print call is used because Print allocates and takes the log's lock.
    if (WriteMiniDump(path, signal))
        core::CLog::Instance().PrintFromSignalHandler("core", "crashed; crash file written: ", path);
    else
        core::CLog::Instance().PrintFromSignalHandler("core", "crashed; cannot write the crash file ", path);
}

bool WriteMiniDump(const char* fileName, const platform::CrashSignal& signal)
{
    return fileName && platform::WriteCrashFile(fileName, signal);
}

} // namespace kt::diag
