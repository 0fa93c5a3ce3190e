#include "qe/dump/DumpImage.h"

#include "core/diag/Log.h"
#include "platform/fs/AtomicFile.h"

#include <cstdint>
#include <vector>

namespace qe {

bool TakeCheckedImage(kt::core::CBinDump& dump, const char* letters, uint8_t version,
                      bool (*check)(const kt::core::CByteReader&, std::string&), std::string& problem)
{
    if (!dump.HasMagic(letters, version)) {
        problem = "wrong header";
        return false;
    }
    dump.AlignForRecords();
    return check(dump.GetReader(), problem);
}

bool WriteDumpFile(const char* path, const kt::core::CBinDump& dump)
{
    if (dump.IsEmpty())
        return false;
    std::string error;
    // Made by the authors' tool, to ship with the game: the umask decides who reads it.
    if (!kt::platform::WriteFileAtomically(path, dump.GetBytes(), dump.GetSize(), error,
                                           kt::platform::NewFileMode::kFromUmask)) {
        kt::core::CLog::Instance().Print("quest", kt::core::LogError, "%s is not saved: %s", path, error.c_str());
        return false;
    }
    return true;
}

} // namespace qe
